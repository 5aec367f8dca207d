/*
 * Tests the alarm scheduler on a clock moved by hand, then the real clock's timer in real time. A
 * fixture joins the clock, the alarm registry and the scheduler: a test arms or cancels ids,
 * advances the clock and reads the ids in the order they fired. The clock also counts the timer
 * objects still alive and fails the test when one is destroyed during its own callback, since an
 * alarm's callback may itself re-arm or cancel the alarm that is firing.
 */
#include "alarms.h"
#include "manual_clock.h"
#include "wait_until.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A manual clock that counts its live timers and fails the test when a timer is destroyed while
// it runs its own callback.
class CountingClock final : public Clock {
public:
    qint64 nowMs() const override { return m_manual.nowMs(); }
    qint64 steadyMs() const override { return m_manual.steadyMs(); }
    // Wraps each timer of the manual clock. The wrapper keeps a reference to m_live, so the clock
    // must outlive its timers.
    std::unique_ptr<Timer> createTimer() override {
        return std::make_unique<CountedTimer>(m_manual.createTimer(), m_live);
    }

    void advance(qint64 ms) { m_manual.advance(ms); }
    int pendingTimers() const { return m_manual.pendingTimers(); }
    int liveTimers() const { return m_live; }

private:
    class CountedTimer final : public Timer {
    public:
        CountedTimer(std::unique_ptr<Timer> inner, int& live)
            : m_inner(std::move(inner)), m_live(live) {
            ++m_live;
        }
        ~CountedTimer() override {
            --m_live;
            // True while the wrapped callback is on the stack, which means the code that is
            // running belongs to the timer being destroyed.
            if (*m_running)
                ADD_FAILURE() << "a timer was destroyed inside its own callback";
        }
        void start(quint64 delayMs, std::function<void()> callback) override {
            // The lambda holds its own share of the flag, so the flag does not depend on the
            // wrapper's lifetime; a plain member would be gone once the wrapper was destroyed.
            m_inner->start(delayMs, [running = m_running, callback = std::move(callback)] {
                *running = true;
                callback();
                *running = false;
            });
        }
        void stop() override { m_inner->stop(); }
        bool isActive() const override { return m_inner->isActive(); }

    private:
        std::unique_ptr<Timer> m_inner;
        int& m_live;
        std::shared_ptr<bool> m_running = std::make_shared<bool>(false);
    };

    ManualClock m_manual;
    int m_live = 0;
};

struct AlarmFixture {
    CountingClock clock;
    Alarms alarms;
    QStringList fired;
    // What the interface does when an alarm arrives; it may arm and cancel alarms itself.
    std::function<void(const QString&)> onFire = [](const QString&) {};
    // Declared last, so it is destroyed first, while the clock, the registry and the members its
    // callback uses still exist. The id is recorded before onFire runs, which keeps `fired` in
    // firing order even when onFire arms more alarms.
    AlarmScheduler scheduler{alarms, clock, [this](const QString& id) {
                                 fired.append(id);
                                 onFire(id);
                             }};
};

TEST(Alarms, RearmingReplacesAndCancellingDrops) {
    AlarmFixture f;
    f.scheduler.set(QStringLiteral("water"), 1000);
    f.scheduler.set(QStringLiteral("water"), 5000);
    // Passes the first due time, 1000, and stops one millisecond short of the second.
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
    // Cancelling an id that was never armed still counts as a generation. From here the set makes
    // 2, firing adds nothing, the later cancel makes 3 and the last set 4.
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
    // Both are due at the same moment and the test asks just that both arrive, so the order is
    // taken out of the comparison.
    f.fired.sort();
    EXPECT_EQ(f.fired, (QStringList{QStringLiteral("event:a"), QStringLiteral("event:b")}));

    f.fired.clear();
    // 2^40 ms does not fit a 32-bit millisecond count; a truncated delay would be 0 and fire
    // during the first advance.
    const quint64 farAway = quint64(1) << 40;  // about 35 years
    f.scheduler.set(QStringLiteral("far"), farAway);
    f.clock.advance(static_cast<qint64>(farAway) - 1);
    EXPECT_TRUE(f.fired.isEmpty());
    f.clock.advance(1);
    EXPECT_EQ(f.fired, QStringList{QStringLiteral("far")});
}

TEST(Alarms, TimersAreDroppedOnceTheirAlarmFiredOrWasCancelled) {
    AlarmFixture f;
    // Weeks of calendar notices: every event brings an id of its own.
    for (int i = 0; i < 1000; ++i) {
        const QString id = QStringLiteral("event:%1").arg(i);
        // Of the 1000 ids, the 334 divisible by 3 are cancelled, 333 are re-armed at 1000 ms and
        // 333 keep about 60000 ms. That leaves 666 pending, one timer per id although the re-armed
        // ones were set twice.
        f.scheduler.set(id, 60000 + i % 7);
        if (i % 3 == 0)
            f.scheduler.cancel(id);
        else if (i % 3 == 1)
            f.scheduler.set(id, 1000);
    }
    EXPECT_EQ(f.clock.pendingTimers(), 666);
    f.clock.advance(120000);
    EXPECT_EQ(f.fired.size(), 666);
    EXPECT_EQ(f.clock.pendingTimers(), 0);
    EXPECT_LE(f.clock.liveTimers(), 1) << "at most the last fired timer waits to be dropped";

    // One more alarm after the crowd: the count of live timers must stay at one or less, so
    // leftovers do not add up from one firing to the next.
    f.scheduler.set(QStringLiteral("water"), 10);
    f.clock.advance(10);
    EXPECT_EQ(f.fired.last(), QStringLiteral("water"));
    EXPECT_LE(f.clock.liveTimers(), 1);
    // Armed once and cancelled once makes 2; the record outlives the timer that was dropped.
    EXPECT_EQ(f.alarms.generation(QStringLiteral("event:0")), 2u) << "generations stay per id";
}

TEST(Alarms, TheFiringAlarmMayArmAndCancelAlarmsFromItsCallback) {
    AlarmFixture f;
    int waters = 0;
    f.onFire = [&](const QString& id) {
        // The counter limits the re-arming to the first two firings, so the chain ends.
        if (id == QStringLiteral("water") && ++waters < 3) {
            f.scheduler.set(QStringLiteral("water"), 100);  // the reminder re-arms itself
            f.scheduler.cancel(QStringLiteral("notes"));
            f.scheduler.set(QStringLiteral("notes"), 150);
        }
        if (id == QStringLiteral("focus")) {
            f.scheduler.set(QStringLiteral("focus"), 10);
            f.scheduler.cancel(QStringLiteral("focus"));  // armed and dropped in one callback
        }
    };
    f.scheduler.set(QStringLiteral("water"), 100);
    f.scheduler.set(QStringLiteral("focus"), 100);
    f.clock.advance(1000);
    // Water and focus fire at 100. Water re-arms for 200 and puts notes at 250; at 200 it re-arms
    // for 300 and moves notes to 350. The third water at 300 arms nothing, so notes fires last,
    // once. Focus never fires again, because its new alarm was cancelled in the same callback.
    EXPECT_EQ(f.fired, (QStringList{QStringLiteral("water"), QStringLiteral("focus"),
                                    QStringLiteral("water"), QStringLiteral("water"),
                                    QStringLiteral("notes")}));
    EXPECT_EQ(f.clock.pendingTimers(), 0);
    EXPECT_LE(f.clock.liveTimers(), 1);
}

TEST(SystemClock, WaitsOutDelaysLongerThanOneNativeTimerInChunks) {
    // Chunks of 20 ms stand in for the 24.8-day limit of a native timer.
    SystemClock clock(20);
    auto timer = clock.createTimer();
    QElapsedTimer elapsed;
    elapsed.start();
    // Negative means not fired yet, so a firing after 0 ms would still end the wait and then fail
    // the check on 90.
    qint64 firedAfterMs = -1;
    // 90 ms needs at least five chunks of 20 ms, and the callback must wait for the last one.
    timer->start(90, [&] { firedAfterMs = elapsed.elapsed(); });
    EXPECT_TRUE(timer->isActive());
    ASSERT_TRUE(waitUntil([&] { return firedAfterMs >= 0; }));
    EXPECT_GE(firedAfterMs, 90) << "it fired before the whole delay passed";
    EXPECT_FALSE(timer->isActive());

    // A delay far beyond any native timer neither fires at once nor overflows.
    bool fired = false;
    timer->start(quint64(1) << 62, [&] { fired = true; });
    // Longer than one chunk, so the timer gets past its first partial wait without taking it for
    // the end.
    QTest::qWait(30);
    EXPECT_FALSE(fired);
    // Stopped before the scope ends, because `fired` was declared after the timer and is destroyed
    // before it, while the callback refers to it.
    timer->stop();
    EXPECT_FALSE(timer->isActive());
}

}  // namespace
