#include "click_through.h"
#include "click_through_poller.h"
#include "fake_window.h"
#include "manual_clock.h"

#include <gtest/gtest.h>

namespace {

using click_through::decide;
using click_through::Decision;
constexpr int kNear = click_through::kNearWaitMs;
constexpr int kFar = click_through::kFarWaitMs;

// Content area from screen pixel (1000, 500), 400 × 600 physical pixels, scale 1.5.
const GeometrySnapshot kWindow{1000, 500, 400, 600, 1.5};

struct Case {
    const char* what;
    QPointF pointer;
    HitRegions::Snapshot regions;
    Decision expected;
};

TEST(ClickThroughDecision, TakesTheMouseOnlyOverAReportedRectangle) {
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

    EXPECT_FALSE(
        decide({1015, 530}, GeometrySnapshot{1000, 500, 400, 600, 0}, {menu, 1.5}).has_value())
        << "no decision before the geometry is known";
}

struct PollerFixture {
    PollerFixture() { window.geometrySnapshot = kWindow; }
    ManualClock clock;
    FakeWindow window;
    WindowGeometry geometry;
    HitRegions regions;
    ClickThroughPoller poller{clock, window, geometry, regions};
};

TEST(ClickThroughPoller, SwitchesOnlyOnChangesAndRetriesAfterAFailure) {
    PollerFixture f;
    f.poller.start();
    f.window.cursor = QPointF(1015, 530);

    f.clock.advance(kNear);
    EXPECT_TRUE(f.window.calls.isEmpty())
        << "the window keeps the mouse until its geometry is known";

    f.geometry.store(kWindow);
    f.clock.advance(kNear);
    EXPECT_EQ(f.window.calls, QStringList{QStringLiteral("through:on")})
        << "nothing reported yet: all passes";

    f.clock.advance(10 * kNear);
    EXPECT_EQ(f.window.calls.size(), 1) << "an unchanged decision is not applied again";

    f.window.failPassThrough = true;
    f.regions.replace({Rect{10, 20, 100, 50}}, 1.5);
    f.clock.advance(kNear);
    f.clock.advance(kNear);
    EXPECT_EQ(f.window.calls.count(QStringLiteral("through:off")), 2)
        << "a failed switch is tried again";

    f.window.failPassThrough = false;
    f.clock.advance(kNear);
    f.clock.advance(kNear);
    EXPECT_EQ(f.window.calls.count(QStringLiteral("through:off")), 3);
    EXPECT_EQ(f.window.passThrough, false);
}

TEST(ClickThroughPoller, ChecksRarelyWhileThePointerIsFarAway) {
    PollerFixture f;
    f.geometry.store(kWindow);
    f.window.cursor = QPointF(1461, 700);
    f.poller.start();
    f.clock.advance(kNear);
    EXPECT_EQ(f.poller.currentWaitMs(), kFar);

    f.window.cursor = QPointF(1460, 700);
    f.clock.advance(kFar);
    EXPECT_EQ(f.poller.currentWaitMs(), kNear);
}

}  // namespace

namespace {

TEST(ClickThroughPoller, LooksAtNothingWhileTheWindowIsHidden) {
    ManualClock clock;
    FakeWindow window;
    WindowGeometry geometry;
    geometry.store(kWindow);
    HitRegions regions;
    ClickThroughPoller poller(clock, window, geometry, regions);
    poller.start();
    window.cursor = QPointF(1015, 530);  // over the window, with nothing reported: passes through

    poller.setWindowShown(false);
    EXPECT_EQ(clock.pendingTimers(), 0);
    clock.advance(10'000);
    EXPECT_TRUE(window.calls.isEmpty());

    poller.setWindowShown(true);
    EXPECT_EQ(window.calls, QStringList{QStringLiteral("through:on")}) << "checked at once";
    EXPECT_EQ(clock.pendingTimers(), 1);
    poller.setWindowShown(true);
    EXPECT_EQ(clock.pendingTimers(), 1);
}

}  // namespace
