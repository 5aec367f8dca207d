#pragma once

#include <QDateTime>
#include <QString>

// How the notes write days and times: in Spanish, on the local calendar and clock.

// "Hoy" for today's key, "Ayer" for yesterday's, else the date with its short weekday, day
// number and short month ("dom 9 mar").
QString noteDayTitle(const QString& day, const QString& today);
// The clock time of `atMs` ("9:05"), after "hoy " or "mañana " when it falls today or tomorrow,
// else after the date written as in noteDayTitle and a space.
QString reminderTimeText(qint64 atMs, qint64 nowMs);
// Tomorrow at 09:00:00.000 on the local clock, whatever the clock does in between.
qint64 tomorrowMorningMs(qint64 nowMs);
// `atMs` in local time as the day key, "T" and the two-digit hour and minutes.
QString localMinuteText(qint64 atMs);
