/*
 * Checks when the companion's window takes the mouse and when clicks pass through to what lies
 * behind it. One pure decision compares the pointer with the reported rectangles; the poller
 * applies it by switching the whole window, while the shape hands over the areas that take the
 * mouse. Both read the same window geometry and hit regions and act through a pointer switch,
 * which is faked here. Nothing may be applied before the geometry is stored, an unchanged result
 * is not applied twice, and a refused one is retried. Some poller tests call its cycle by hand,
 * others run its thread.
 */
#include "click_through.h"
#include "click_through_poller.h"
#include "click_through_shape.h"
#include "wait_until.h"
#include "wait_without_events.h"

#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

namespace {

using click_through::decide;
using click_through::Decision;
// The waits in milliseconds until the next check, which the decision returns along with the
// pass-through flag. The near one holds up to 60 physical pixels from the window, whatever the
// scale.
constexpr int kNear = click_through::kNearWaitMs;
constexpr int kFar = click_through::kFarWaitMs;

// Content area from screen pixel (1000, 500), 400 × 600 physical pixels, scale 1.5.
const GeometrySnapshot kWindow{1000, 500, 400, 600, 1.5};

// The pointer is in physical screen pixels; the rectangles are relative to the window and are
// multiplied by the ratio that comes with them. The expected decision reads as pass-through, then
// wait.
struct Case {
    const char* what;
    QPointF pointer;
    HitRegions::Snapshot regions;
    Decision expected;
};

TEST(ClickThroughDecision, TakesTheMouseOnlyOverAReportedRectangle) {
    // At ratio 1.5 this covers x 15 to 165 and y 30 to 105 inside the window, so on screen it runs
    // from (1015, 530) to (1165, 605), edges included. At ratio 1 it ends at (110, 70) inside the
    // window.
    const RectList menu = {Rect{10, 20, 100, 50}};
    const Case cases[] = {
        {"on the rectangle's corner", {1015, 530}, {menu, 1.5}, {false, kNear}},
        {"one pixel left of it", {1014, 530}, {menu, 1.5}, {true, kNear}},
        {"far corner, inclusive", {1000 + 110 * 1.5, 500 + 70 * 1.5}, {menu, 1.5}, {false, kNear}},
        {"ratio 0 falls back to the window's scale", {1015, 530}, {menu, 0}, {false, kNear}},
        {"negative ratio falls back too", {1014, 530}, {menu, -2}, {true, kNear}},
        {"the same point at ratio 1 lies outside",
         {1000 + 110 * 1.5, 500 + 70 * 1.5},
         {menu, 1},
         {true, kNear}},
        {"no rectangles: everything passes", {1015, 530}, {{}, 1.5}, {true, kNear}},
        {"60 px right of the window: near", {1460, 700}, {menu, 1.5}, {true, kNear}},
        {"61 px right of the window: far", {1461, 700}, {menu, 1.5}, {true, kFar}},
        {"60 px above: near", {1200, 440}, {menu, 1.5}, {true, kNear}},
        {"61 px below: far", {1200, 1161}, {menu, 1.5}, {true, kFar}},
        {"overlapping rectangles: the first containing one decides",
         {1030, 545},
         {{Rect{0, 0, 5, 5}, Rect{15, 25, 10, 10}, Rect{10, 20, 100, 50}}, 1.5},
         {false, kNear}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decide(c.pointer, kWindow, c.regions), c.expected) << c.what;

    // A scale of 0 marks a geometry that is not known yet. The result is then empty, not a
    // default, so callers can leave the window as it is.
    EXPECT_FALSE(
        decide({1015, 530}, GeometrySnapshot{1000, 500, 400, 600, 0}, {menu, 1.5}).has_value())
        << "no decision before the geometry is known";
}

// The shape must take the mouse at exactly the pixels where the poller would: every pixel around
// each rectangle, at ratios where the edges fall between pixels and where they fall on them.
TEST(ClickThroughShape, TakesTheMouseAtTheVeryPixelsThePollerWould) {
    // The zero-wide rectangle at 1.25 lies at x 3.25 and the thin one at ratio 1 between 0.5 and
    // 0.9. Neither holds a whole pixel, so rounding them outwards would take clicks the poller
    // lets pass.
    const struct {
        const char* what;
        HitRegions::Snapshot regions;
    } cases[] = {
        {"the menu at 1.5", {{Rect{10, 20, 100, 50}}, 1.5}},
        {"fractional edges at 1.25", {{Rect{-4, 3.3, 17.7, 9.9}, Rect{2.6, 0.1, 0, 4}}, 1.25}},
        {"thin and overlapping at 1", {{Rect{0.5, 0.5, 0.4, 30}, Rect{5, 5, 10, 10}}, 1}},
        {"a third", {{Rect{1, 1, 7, 7}}, 1.0 / 3}},
        {"no ratio: the window's scale", {{Rect{10, 20, 100, 50}}, 0}},
        {"nothing reported", {{}, 2}},
    };
    for (const auto& c : cases) {
        const auto areas = click_through::inputAreas(c.regions, kWindow.scale);
        // With no rectangles the result is an empty list, which still counts as an answer; no
        // value at all means the conversion was impossible.
        ASSERT_TRUE(areas) << c.what;
        // The largest rectangle ends at (165, 105), so the sweep passes all its edges and also
        // covers the negative side, where one rectangle starts at x -5.
        for (int y = -20; y <= 120; ++y) {
            for (int x = -20; x <= 200; ++x) {
                // The decision takes screen positions while the areas are relative to the window,
                // hence the offset. It has a value here because the window's scale is not 0.
                const auto decision = decide({kWindow.x + x, kWindow.y + y}, kWindow, c.regions);
                const bool shaped = std::any_of(areas->begin(), areas->end(),
                                                [&](const QRect& a) { return a.contains(x, y); });
                ASSERT_EQ(shaped, !decision->passThrough) << c.what << " at " << x << "," << y;
            }
        }
    }

    EXPECT_FALSE(click_through::inputAreas({{Rect{1, 1, 5, 5}}, 0}, 0))
        << "no ratio from anyone: nothing to convert with";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One bad rectangle must not cost the others: the third survives. It spans 1 to 3 with both
    // edges included, which makes it 3 pixels wide, not 2.
    const auto odd = click_through::inputAreas(
        {{Rect{nan, 0, 5, 5}, Rect{0, 0, 1e300, 5}, Rect{1, 1, 2, 2}}, 1}, 1);
    ASSERT_TRUE(odd);
    EXPECT_EQ(*odd, QList<QRect>{QRect(1, 1, 3, 3)}) << "rectangles beyond reason are left out";
}

// The pointer and the switch as the poller sees them; the poller's thread reads and records
// under a lock.
class FakePointerSwitch final : public PointerSwitch {
public:
    std::optional<QPointF> cursorPosition() override {
        std::lock_guard lock(mutex);
        return cursor;
    }
    bool setPassThrough(bool on) override {
        std::lock_guard lock(mutex);
        // Recorded before the refusal below, so failed attempts count as calls too.
        calls.append(on ? QStringLiteral("through:on") : QStringLiteral("through:off"));
        if (failPassThrough)
            return false;
        passThrough = on;
        return true;
    }
    bool setInputAreas(const QList<QRect>& areas) override {
        std::lock_guard lock(mutex);
        calls.append(QStringLiteral("shape:%1").arg(areas.size()));
        if (failPassThrough)
            return false;
        shape = areas;
        return true;
    }
    // Returns a copy made under the lock, for tests in which the poller's thread is running.
    QStringList recorded() {
        std::lock_guard lock(mutex);
        return calls;
    }

    std::mutex mutex;
    std::optional<QPointF> cursor = QPointF(0, 0);
    // Makes both setters refuse, the input areas as well as the pass-through switch.
    bool failPassThrough = false;
    // Empty until a call succeeds, which tells "never set" apart from "set to false"; the shape
    // below works the same way.
    std::optional<bool> passThrough;
    std::optional<QList<QRect>> shape;
    QStringList calls;
};

struct PollerFixture {
    FakePointerSwitch pointer;
    WindowGeometry geometry;
    HitRegions regions;
    // Declared last, so it is built after the three objects it works on and destroyed before them.
    ClickThroughPoller poller{pointer, geometry, regions};
};

// Runs the cycle on the test's own thread without starting the poller, so the fake's fields can be
// read without its lock.
TEST(ClickThroughPoller, SwitchesOnlyOnChangesAndRetriesAfterAFailure) {
    PollerFixture f;
    f.pointer.cursor = QPointF(1015, 530);

    f.poller.cycle();
    EXPECT_TRUE(f.pointer.calls.isEmpty())
        << "the window keeps the mouse until its geometry is known";

    f.geometry.store(kWindow);
    f.poller.cycle();
    EXPECT_EQ(f.pointer.calls, QStringList{QStringLiteral("through:on")})
        << "nothing reported yet: all passes";

    for (int i = 0; i < 10; ++i)
        f.poller.cycle();
    EXPECT_EQ(f.pointer.calls.size(), 1) << "an unchanged decision is not applied again";

    // Only forgets what was applied; the next cycle makes the call.
    f.poller.reapply();
    f.poller.cycle();
    EXPECT_EQ(f.pointer.calls.size(), 2) << "applied again after the system may have reset it";

    f.pointer.failPassThrough = true;
    // The pointer at (1015, 530) is now on the rectangle's corner, so the decision turns from
    // passing to taking the mouse.
    f.regions.replace({Rect{10, 20, 100, 50}}, 1.5);
    f.poller.cycle();
    f.poller.cycle();
    EXPECT_EQ(f.pointer.calls.count(QStringLiteral("through:off")), 2)
        << "a failed switch is tried again";

    f.pointer.failPassThrough = false;
    // The first cycle succeeds as the third attempt, and the second finds nothing left to do, so
    // the count stops at 3.
    f.poller.cycle();
    f.poller.cycle();
    EXPECT_EQ(f.pointer.calls.count(QStringLiteral("through:off")), 3);
    EXPECT_EQ(f.pointer.passThrough, false);
}

TEST(ClickThroughPoller, ChecksRarelyWhileThePointerIsFarAway) {
    PollerFixture f;
    f.geometry.store(kWindow);
    f.pointer.cursor = QPointF(1461, 700);
    EXPECT_EQ(f.poller.cycle(), kFar);

    f.pointer.cursor = QPointF(1460, 700);
    EXPECT_EQ(f.poller.cycle(), kNear);
}

TEST(ClickThroughPoller, LooksAtNothingWhileTheWindowIsHidden) {
    PollerFixture f;
    f.geometry.store(kWindow);
    f.pointer.cursor = QPointF(1015, 530);  // over the window, nothing reported: passes through
    f.poller.setWindowShown(false);
    f.poller.start();

    // Long enough for about ten near checks, had the thread been looking.
    QTest::qWait(10 * kNear);
    EXPECT_TRUE(f.pointer.recorded().isEmpty());

    f.poller.setWindowShown(true);
    EXPECT_TRUE(waitUntil([&] { return !f.pointer.recorded().isEmpty(); })) << "checked at once";
    EXPECT_EQ(f.pointer.recorded(), QStringList{QStringLiteral("through:on")});

    // Running: a new decision is picked up on the thread's next check.
    {
        // The poller's thread reads the pointer at the same time. Moving it alone changes nothing
        // while no rectangle is reported, so exactly one new call follows once the regions are
        // replaced.
        std::lock_guard lock(f.pointer.mutex);
        f.pointer.cursor = QPointF(1030, 545);
    }
    f.regions.replace({Rect{10, 20, 100, 50}}, 1.5);
    EXPECT_TRUE(waitUntil([&] { return f.pointer.recorded().size() == 2; }));
    EXPECT_EQ(f.pointer.recorded().last(), QStringLiteral("through:off"));
}

// On Windows a change of the window's style from the poller's thread is a message to the window's
// thread, answered only while that thread runs its events.
class SwitchAnsweredByTheWindowsThread final : public PointerSwitch {
public:
    std::optional<QPointF> cursorPosition() override {
        // To and fro across the reported rectangle's edge: a switch on nearly every check.
        return (++checks % 2) ? QPointF(1030, 545) : QPointF(1300, 545);
    }
    bool setPassThrough(bool) override {
        // Stays true for as long as the poller's thread is blocked, which lets the test act in the
        // middle of a switch.
        waiting = true;
        // Blocks until the thread that owns the object runs its events, as the window's style
        // change does.
        QMetaObject::invokeMethod(
            &windowsThread, [] {}, Qt::BlockingQueuedConnection);
        waiting = false;
        ++switches;
        return true;
    }

    QObject windowsThread;  // lives on the test's thread
    std::atomic<int> checks = 0;
    std::atomic<bool> waiting = false;
    std::atomic<int> switches = 0;
};

// "Salir" as the host answers it: the event loop ends once the poller's thread has. After that
// nothing answers the window's messages, and letting the poller go must not wait for an answer.
TEST(ClickThroughPoller, EndingTheEventLoopAfterItsThreadLeavesNothingWaitingForTheLoop) {
    SwitchAnsweredByTheWindowsThread pointer;
    WindowGeometry geometry;
    geometry.store(kWindow);
    HitRegions regions;
    regions.replace({Rect{10, 20, 100, 50}}, 1.5);
    auto poller = std::make_unique<ClickThroughPoller>(pointer, geometry, regions);
    poller->start();

    // A switch waits for this thread as "Salir" is pressed.
    ASSERT_TRUE(waitWithoutEvents([&] { return pointer.waiting.load(); }));
    QObject host;
    bool loopEnded = false;
    // The callback only posts to an object of this thread, so the flag is set while this thread
    // runs its events and needs no lock.
    poller->stop([&] {
        QMetaObject::invokeMethod(
            &host, [&] { loopEnded = true; }, Qt::QueuedConnection);
    });
    ASSERT_TRUE(waitUntil([&] { return loopEnded; }));

    // The event loop is over: this thread only waits from here on.
    std::atomic<bool> released = false;
    // Done on another thread, so that a poller that hangs on release blocks that thread and this
    // one can still report it.
    std::thread letGo([&] {
        poller.reset();
        released = true;
    });
    EXPECT_TRUE(waitWithoutEvents([&] { return released.load(); }))
        << "the poller waited for a loop that had ended";
    EXPECT_FALSE(pointer.waiting);
    waitUntil([&] { return released.load(); });  // a hung switch is answered, so the test ends
    letGo.join();
}

// Unlike the poller, the shape has no cycle to call: it acts on update, on reapply, and by itself
// after a refusal.
TEST(ClickThroughShape, ShapesOnceTheWindowIsKnownAndOnlyOnChanges) {
    FakePointerSwitch pointer;
    WindowGeometry geometry;
    HitRegions regions;
    ClickThroughShape shape(pointer, geometry, regions);

    shape.update();
    EXPECT_TRUE(pointer.calls.isEmpty()) << "the window keeps the mouse until its geometry is known";

    geometry.store(kWindow);
    shape.update();
    // An empty list that was really set, as opposed to no value, which would mean the switch was
    // never called.
    EXPECT_EQ(pointer.shape, QList<QRect>{}) << "nothing reported yet: all passes";
    shape.update();
    EXPECT_EQ(pointer.calls.size(), 1) << "an unchanged shape is not set again";

    regions.replace({Rect{10, 20, 100, 50}}, 1.5);
    shape.update();
    // Built from two corner points, both included: 10 and 110 times 1.5 across, 20 and 70 times
    // 1.5 down.
    EXPECT_EQ(pointer.shape, QList<QRect>{QRect(QPoint(15, 30), QPoint(165, 105))});

    // Sets the shape at once, without an update call after it.
    shape.reapply();
    EXPECT_EQ(pointer.calls.size(), 3) << "set again after the system may have reset it";

    pointer.failPassThrough = true;
    regions.replace({}, 1.5);
    shape.update();
    // The refused call leaves the former single area in the fake.
    EXPECT_EQ(pointer.shape->size(), 1) << "refused";
    pointer.failPassThrough = false;
    // No update is called here; the retry comes while the wait runs this thread's events.
    EXPECT_TRUE(waitUntil([&] { return pointer.shape->isEmpty(); })) << "tried again on its own";
}

}  // namespace
