#pragma once

#include <QDateTime>
#include <QString>

// Day keys: the local calendar date as "YYYY-MM-DD", which sorts and compares as plain text.

// The day key of `at` in local time.
QString dayKey(const QDateTime& at);
// The day key of a time in milliseconds since 1970-01-01 UTC, in local time.
QString dayKey(qint64 msSinceEpoch);
// The start of the local day after the one of `msSinceEpoch`, in milliseconds since 1970-01-01
// UTC.
qint64 nextLocalMidnight(qint64 msSinceEpoch);
// The day key `days` calendar days after `key` (before it when negative), months and years
// rolling over. Counted on the calendar, not in hours, so days of a clock change count as one.
// Empty when `key` is not three numbers joined by "-".
QString shiftDay(const QString& key, int days);
