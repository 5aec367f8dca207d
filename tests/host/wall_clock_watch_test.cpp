#include "wall_clock_watch.h"
#include "alarms.h"
#include "manual_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Report {
    qint64 movedMs = 0;
    bool woke = false;
    friend bool operator==(const Report&, const Report&) = default;
};

void PrintTo(const Report& r, std::ostream* os) {
    *os << "{moved " << r.movedMs << " ms" << (r.woke ? ", woke}" : "}");
}

// The watch wired to the alarms as the host wires them: it checks while an alarm waits.
class WallClockWatchTest : public ::testing::Test {
protected:
    WallClockWatchTest() {
        m_scheduler.setPendingListener([this](bool any) { m_watch.setChecking(any); });
    }

    ManualClock m_clock;
    std::vector<Report> m_reports;
    std::vector<QString> m_fired;
    WallClockWatch m_watch{m_clock, [this](qint64 moved, bool woke) {
                               m_reports.push_back({moved, woke});
                           }};
    Alarms m_alarms;
    AlarmScheduler m_scheduler{m_alarms, m_clock,
                               [this](const QString& id) { m_fired.push_back(id); }};
};

// libfaketime, or a sleep the system did not announce: only the wall clock moved.
TEST_F(WallClockWatchTest, TheMinuteCheckSeesAJumpNoSignalToldOfWithinAMinute) {
    m_scheduler.set(QStringLiteral("notes"), 300'000);
    m_clock.advance(10'000);
    m_clock.jumpWall(12 * 60'000);
    m_clock.advance(WallClockWatch::kCheckMs - 10'000 - 1);
    EXPECT_TRUE(m_reports.empty());
    m_clock.advance(1);
    EXPECT_EQ(m_reports, std::vector<Report>({{12 * 60'000, false}}));

    // Reported once; the clock set back is seen as well.
    m_clock.advance(WallClockWatch::kCheckMs);
    EXPECT_EQ(m_reports.size(), 1u);
    m_clock.jumpWall(-3'600'000);
    m_clock.advance(WallClockWatch::kCheckMs);
    EXPECT_EQ(m_reports.back(), (Report{-3'600'000, false}));
}

TEST_F(WallClockWatchTest, ADriftUnderASecondIsNoJump) {
    m_scheduler.set(QStringLiteral("water"), 3'600'000);
    for (int minute = 0; minute < 5; ++minute) {
        m_clock.jumpWall(150);
        m_clock.advance(WallClockWatch::kCheckMs);
    }
    EXPECT_TRUE(m_reports.empty());
    // Once the drift adds up to a second, the whole of it is handed on.
    for (int minute = 0; minute < 2; ++minute) {
        m_clock.jumpWall(150);
        m_clock.advance(WallClockWatch::kCheckMs);
    }
    EXPECT_EQ(m_reports, std::vector<Report>({{1'050, false}}));
}

// The check costs a wake-up a minute only while something waits on the clock.
TEST_F(WallClockWatchTest, NoCheckRunsWhileNoAlarmWaits) {
    EXPECT_EQ(m_clock.pendingTimers(), 0);
    m_scheduler.set(QStringLiteral("focus"), 90'000);
    EXPECT_EQ(m_clock.pendingTimers(), 2) << "the alarm and the check";
    m_clock.advance(90'000);
    EXPECT_EQ(m_fired, std::vector<QString>{QStringLiteral("focus")});
    EXPECT_EQ(m_clock.pendingTimers(), 0);
    m_clock.jumpWall(600'000);
    m_clock.advance(10 * WallClockWatch::kCheckMs);
    EXPECT_TRUE(m_reports.empty());

    m_scheduler.set(QStringLiteral("notes"), 300'000);
    m_scheduler.cancel(QStringLiteral("notes"));
    EXPECT_EQ(m_clock.pendingTimers(), 0);
}

TEST_F(WallClockWatchTest, TheSystemsSignalsAreHandedOnAtOnce) {
    // A sleep where the steady clock stood still.
    m_watch.suspending();
    m_clock.jumpWall(7'200'000);
    m_watch.resumed();
    // A sleep where the steady clock ran on: the wall time since the notice counts.
    m_watch.suspending();
    m_clock.advance(1'800'000);
    m_watch.resumed();
    // A new time zone moves no clock, and still counts.
    m_watch.clockChanged();
    m_clock.jumpWall(-60'000);
    m_watch.clockChanged();
    EXPECT_EQ(m_reports, std::vector<Report>(
                             {{7'200'000, true}, {1'800'000, true}, {0, false}, {-60'000, false}}));
    // What a signal reported, the minute check does not report again.
    m_scheduler.set(QStringLiteral("water"), 3'600'000);
    m_clock.advance(WallClockWatch::kCheckMs);
    EXPECT_EQ(m_reports.size(), 4u);
}

}  // namespace
