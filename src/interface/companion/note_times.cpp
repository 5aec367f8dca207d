/*
 * Formats day keys and millisecond times as Spanish labels or local-time text, comparing days by
 * their key rather than by elapsed hours.
 */
#include "note_times.h"

#include "day_key.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// Built once on first use and shared; the labels do not follow the system's language.
const QLocale& spanish() {
    static const QLocale locale(QLocale::Spanish, QLocale::Spain);
    return locale;
}

QString shortDate(const QDate& date) {
    return spanish().toString(date, u"ddd d MMM"_s);
}

}  // namespace

QString noteDayTitle(const QString& day, const QString& today) {
    if (day == today)
        return u"Hoy"_s;
    if (day == shiftDay(today, -1))
        return u"Ayer"_s;
    return shortDate(QDate::fromString(day, u"yyyy-MM-dd"));
}

QString reminderTimeText(qint64 atMs, qint64 nowMs) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(atMs).toLocalTime();
    const QString day = dayKey(at);
    const QString today = dayKey(nowMs);
    QString prefix;
    // Calendar days decide: at 23:50, a reminder twenty minutes ahead reads "mañana 0:10".
    if (day == today)
        prefix = u"hoy "_s;
    else if (day == shiftDay(today, 1))
        prefix = u"mañana "_s;
    else
        prefix = shortDate(at.date()) + u' ';
    return prefix + spanish().toString(at.time(), u"H:mm"_s);
}

qint64 tomorrowMorningMs(qint64 nowMs) {
    // Adding a calendar day, not 24 hours, keeps the result at 9:00 when the clocks change
    // overnight.
    const QDate tomorrow = QDateTime::fromMSecsSinceEpoch(nowMs).toLocalTime().date().addDays(1);
    return QDateTime(tomorrow, QTime(9, 0)).toMSecsSinceEpoch();
}

QString localMinuteText(qint64 atMs) {
    return QDateTime::fromMSecsSinceEpoch(atMs).toLocalTime().toString(u"yyyy-MM-dd'T'HH:mm"_s);
}
