/*
 * Checks the wording of note dates and the reckoning of tomorrow morning at fixed instants, with
 * the present passed in, so the machine's clock plays no part. `local()` follows the time zone of
 * the process while `utc()` does not; the clock-change test compares the two and so holds only in
 * Madrid time.
 */
#include "companion/note_times.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

qint64 local(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

qint64 utc(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc())
        .toMSecsSinceEpoch();
}

struct TimeTextCase {
    qint64 at;
    const char* expected;
};

}  // namespace

// Sunday 9 March 2025, 10:00.
TEST(NoteTimesTest, ReminderTimeTextNamesTodayTomorrowOrTheDate) {
    const qint64 now = local(2025, 3, 9, 10, 0);
    // The cases meet at midnight: 23:59 is still today and 0:00, a minute later, is tomorrow. A
    // past day gets its date, even yesterday.
    const TimeTextCase cases[] = {
        {local(2025, 3, 9, 10, 30), "hoy 10:30"},
        {local(2025, 3, 9, 23, 59), "hoy 23:59"},
        {local(2025, 3, 10, 0, 0), "mañana 0:00"},
        {local(2025, 3, 10, 9, 5), "mañana 9:05"},
        {local(2025, 3, 11, 18, 45), "mar 11 mar 18:45"},
        {local(2025, 3, 8, 21, 0), "sáb 8 mar 21:00"},
    };
    for (const auto& [at, expected] : cases)
        EXPECT_EQ(reminderTimeText(at, now), QString::fromUtf8(expected)) << expected;
}

TEST(NoteTimesTest, DayTitleIsHoyAyerOrTheSpanishDate) {
    EXPECT_EQ(noteDayTitle(u"2025-03-09"_s, u"2025-03-09"_s), u"Hoy"_s);
    EXPECT_EQ(noteDayTitle(u"2025-03-08"_s, u"2025-03-09"_s), u"Ayer"_s);
    EXPECT_EQ(noteDayTitle(u"2025-02-28"_s, u"2025-03-02"_s), u"vie 28 feb"_s);
    EXPECT_EQ(noteDayTitle(u"2024-12-31"_s, u"2025-01-01"_s), u"Ayer"_s);
}

// The clocks in Madrid go forward on 30 March 2025 and back on 26 October 2025.
TEST(NoteTimesTest, TomorrowMorningIsNineOnTheLocalClockAcrossClockChanges) {
    // From 22:00 to 9:00 is 10 real hours in this night and 12 in the October one, so adding a
    // fixed 11 would miss both.
    EXPECT_EQ(tomorrowMorningMs(local(2025, 3, 29, 22, 0)), utc(2025, 3, 30, 7, 0));
    EXPECT_EQ(tomorrowMorningMs(local(2025, 10, 25, 22, 0)), utc(2025, 10, 26, 8, 0));
    EXPECT_EQ(tomorrowMorningMs(local(2025, 3, 30, 1, 30)), utc(2025, 3, 31, 7, 0));
    EXPECT_EQ(localMinuteText(utc(2025, 3, 30, 7, 0)), u"2025-03-30T09:00"_s);
}
