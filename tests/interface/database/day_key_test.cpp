#include "companion/day_key.h"

#include <QDate>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QDateTime local(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

TEST(DayKey, IsTheLocalDateZeroFilled) {
    EXPECT_EQ(dayKey(local(2025, 3, 9, 23, 59)), QStringLiteral("2025-03-09"));
    EXPECT_EQ(dayKey(local(2025, 3, 10, 0, 0)), QStringLiteral("2025-03-10"));
    EXPECT_EQ(dayKey(local(987, 1, 2, 12, 0)), QStringLiteral("0987-01-02"));
    // The same instant given in UTC still yields the local date.
    EXPECT_EQ(dayKey(local(2025, 3, 10, 0, 30).toUTC()), QStringLiteral("2025-03-10"));
    EXPECT_EQ(dayKey(local(2025, 3, 10, 0, 30).toMSecsSinceEpoch()), QStringLiteral("2025-03-10"));
}

TEST(DayKey, ShiftsByCalendarDays) {
    const struct {
        const char16_t* key;
        int days;
        const char16_t* expected;
    } cases[] = {
        {u"2025-03-01", -1, u"2025-02-28"},
        {u"2024-03-01", -1, u"2024-02-29"},
        {u"2024-12-31", 1, u"2025-01-01"},
        {u"2025-01-01", -1, u"2024-12-31"},
        {u"2025-01-31", 30, u"2025-03-02"},
        {u"2025-06-15", 0, u"2025-06-15"},
        {u"2025-06-15", -365, u"2024-06-15"},
        // Fields past their end roll over, as a calendar date built from them would.
        {u"2025-02-30", 0, u"2025-03-02"},
        {u"2025-13-01", 0, u"2026-01-01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shiftDay(QString::fromUtf16(c.key), c.days), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.key).toStdString() << " " << c.days;
    EXPECT_EQ(shiftDay(QStringLiteral("hoy"), 1), QString());
    EXPECT_EQ(shiftDay(QStringLiteral("2025-03"), 1), QString());
}

// The tests run in a zone with daylight saving (Europe/Madrid): clocks go forward on 2025-03-30
// and back on 2025-10-26, so those days last 23 and 25 hours.
TEST(DayKey, DaylightSavingDaysAreOneDayLong) {
    const QDateTime fallBack = local(2025, 10, 26, 0, 0);
    ASSERT_EQ(fallBack.secsTo(local(2025, 10, 27, 0, 0)), 25 * 3600)
        << "the test needs a local zone with daylight saving, as its CMake entry sets";

    // 24 hours after midnight of the long day is still that day.
    EXPECT_EQ(dayKey(fallBack.addSecs(24 * 3600)), QStringLiteral("2025-10-26"));
    EXPECT_EQ(dayKey(local(2025, 10, 26, 23, 59)), QStringLiteral("2025-10-26"));
    EXPECT_EQ(dayKey(local(2025, 3, 30, 23, 59)), QStringLiteral("2025-03-30"));
    EXPECT_EQ(shiftDay(QStringLiteral("2025-10-26"), 1), QStringLiteral("2025-10-27"));
    EXPECT_EQ(shiftDay(QStringLiteral("2025-10-27"), -1), QStringLiteral("2025-10-26"));
    EXPECT_EQ(shiftDay(QStringLiteral("2025-03-30"), 1), QStringLiteral("2025-03-31"));
    EXPECT_EQ(shiftDay(QStringLiteral("2025-03-31"), -1), QStringLiteral("2025-03-30"));
    EXPECT_EQ(shiftDay(QStringLiteral("2025-03-29"), 2), QStringLiteral("2025-03-31"));
}

}  // namespace
