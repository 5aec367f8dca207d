#include "alarms.h"
#include "manual_clock.h"
#include "wait_until.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct AlarmFixture {
    ManualClock clock;
    Alarms alarms;
    QStringList fired;
    AlarmScheduler scheduler{alarms, clock, [this](const QString& id) { fired.append(id); }};
};

TEST(Alarms, RearmingReplacesAndCancellingDrops) {
    AlarmFixture f;
    f.scheduler.set(QStringLiteral("water"), 1000);
    f.scheduler.set(QStringLiteral("water"), 5000);
    f.clock.advance(4999);
    EXPECT_TRUE(f.fired.isEmpty()) << "the replaced alarm stays silent";
    f.clock.advance(1);
    EXPECT_EQ(f.fired, QStringList{QStringLiteral("water")});

    f.scheduler.set(QStringLiteral("notes"), 60000);
    f.scheduler.cancel(QStringLiteral("notes"));
    f.clock.advance(120000);
    EXPECT_EQ(f.fired, QStringList{QStringLiteral("water")});
    EXPECT_EQ(f.clock.pendingTimers(), 0) << "nothing keeps waiting for a dropped alarm";
}

TEST(Alarms, GenerationsStartAtOneAndSurviveFiring) {
    AlarmFixture f;
    f.scheduler.cancel(QStringLiteral("agenda"));
    EXPECT_EQ(f.alarms.generation(QStringLiteral("agenda")), 1u);
    f.scheduler.set(QStringLiteral("agenda"), 10);
    EXPECT_EQ(f.alarms.generation(QStringLiteral("agenda")), 2u);
    f.clock.advance(10);
    EXPECT_EQ(f.fired, QStringList{QStringLiteral("agenda")});

    // After firing: a cancel is harmless and the id can be armed again.
    f.scheduler.cancel(QStringLiteral("agenda"));
    f.scheduler.set(QStringLiteral("agenda"), 10);
    f.clock.advance(10);
    EXPECT_EQ(f.fired.size(), 2);
    EXPECT_EQ(f.alarms.generation(QStringLiteral("agenda")), 4u);
}

TEST(Alarms, ZeroDelaySameDelayAndDelaysBeyondANativeTimer) {
    AlarmFixture f;
    f.scheduler.set(QStringLiteral("focus"), 0);
    f.clock.advance(0);
    EXPECT_EQ(f.fired, QStringList{QStringLiteral("focus")});

    f.fired.clear();
    f.scheduler.set(QStringLiteral("event:a"), 300);
    f.scheduler.set(QStringLiteral("event:b"), 300);
    f.clock.advance(300);
    f.fired.sort();
    EXPECT_EQ(f.fired, (QStringList{QStringLiteral("event:a"), QStringLiteral("event:b")}));

    f.fired.clear();
    const quint64 farAway = quint64(1) << 40;  // about 35 years
    f.scheduler.set(QStringLiteral("far"), farAway);
    f.clock.advance(static_cast<qint64>(farAway) - 1);
    EXPECT_TRUE(f.fired.isEmpty());
    f.clock.advance(1);
    EXPECT_EQ(f.fired, QStringList{QStringLiteral("far")});
}

TEST(SystemClock, WaitsOutDelaysLongerThanOneNativeTimerInChunks) {
    // Chunks of 20 ms stand in for the 24.8-day limit of a native timer.
    SystemClock clock(20);
    auto timer = clock.createTimer();
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 firedAfterMs = -1;
    timer->start(90, [&] { firedAfterMs = elapsed.elapsed(); });
    EXPECT_TRUE(timer->isActive());
    ASSERT_TRUE(waitUntil([&] { return firedAfterMs >= 0; }));
    EXPECT_GE(firedAfterMs, 90) << "it fired before the whole delay passed";
    EXPECT_FALSE(timer->isActive());

    // A delay far beyond any native timer neither fires at once nor overflows.
    bool fired = false;
    timer->start(quint64(1) << 62, [&] { fired = true; });
    QTest::qWait(30);
    EXPECT_FALSE(fired);
    timer->stop();
    EXPECT_FALSE(timer->isActive());
}

}  // namespace
