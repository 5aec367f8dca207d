/*
 * Converts between moments and local calendar days, stepping by dates and not by 24-hour spans.
 */
#include "day_key.h"

#include <QDate>

QString dayKey(const QDateTime& at) {
    return at.toLocalTime().date().toString(u"yyyy-MM-dd");
}

QString dayKey(qint64 msSinceEpoch) {
    return dayKey(QDateTime::fromMSecsSinceEpoch(msSinceEpoch));
}

qint64 nextLocalMidnight(qint64 msSinceEpoch) {
    // The date is advanced before its start is taken, so a day of 23 or 25 hours still ends at the
    // right moment.
    const QDate day = QDateTime::fromMSecsSinceEpoch(msSinceEpoch).toLocalTime().date();
    return day.addDays(1).startOfDay().toMSecsSinceEpoch();
}

QString shiftDay(const QString& key, int days) {
    const QStringList parts = key.split(u'-');
    if (parts.size() != 3)
        return {};
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok)
            return {};
    }
    // "2026-02-30" with 0 days goes from January 1 to February 1, then 29 days on to "2026-03-02".
    const auto [year, month, day] = numbers;
    // Built from the first of the year, so that a month or day past its end rolls over.
    return QDate(year, 1, 1)
        .addMonths(month - 1)
        .addDays(qint64{day} - 1 + days)
        .toString(u"yyyy-MM-dd");
}
