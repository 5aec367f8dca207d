/*
 * Checks how a placement restores, resizes, drags and settles its window while the mascot keeps
 * its place on screen. The tests act through a fake port, and the rig writes window calls, paint
 * requests and published layouts into one log, so their order can be compared. The anchor is the
 * top-left corner the window would have with the mascot where the user wants it; the window may
 * stand elsewhere to fit the monitor, and the layout then shifts the mascot back. Time passes only
 * in clock.advance() and paints come only from paintAll(), so a settle can be stopped halfway.
 */
#include "placement_rig.h"

#include <QLoggingCategory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// One physical pixel of slack, since window positions are whole pixels while layout offsets are
// divided by the ratio. A macro rather than a function, so a failure names the line of the test.
// Each argument is evaluated twice.
#define EXPECT_SAME_SPOT(actual, expected)            \
    do {                                              \
        EXPECT_NEAR((actual).x(), (expected).x(), 1); \
        EXPECT_NEAR((actual).y(), (expected).y(), 1); \
    } while (false)

// Collects the placement's warnings while it lives.
class PlacementWarnings {
public:
    PlacementWarnings() {
        // The list is static and outlives each collector, so what an earlier one gathered is
        // dropped first.
        messages.clear();
        s_previous = qInstallMessageHandler(&collect);
    }
    ~PlacementWarnings() { qInstallMessageHandler(s_previous); }
    static inline QStringList messages;

private:
    // Qt takes a plain function pointer, which is why the state is static and only one collector
    // may live at a time: a second would get this function as its predecessor and call itself
    // without end. Other messages go on to the earlier handler.
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && qstrcmp(context.category, "chispin.placement") == 0)
            messages.append(text);
        else
            s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

// `stored` and `expected` are different points of the window: with 344 x 468, a stored (960, 1110)
// gives the top-left corner (960 - 172, 1110 - 468) = (788, 642).
struct RestoreCase {
    const char* name;
    std::optional<QPoint> stored;  // bottom-centre
    QList<Monitor> monitors;
    bool hasPrimary;
    std::optional<QPoint> expected;  // none: the window is not moved
};

// The cases fix the limits on the stored point: up to 64 px beyond the left, right and bottom
// edges it is still taken, but below the top edge 30 px are too few and 64 enough. The full
// rectangle counts, not the work area: y 1144 is 1080 + 64, though the work area ends at 1032.
TEST(WindowPlacement, RestoresTheStoredAnchorOnlyWhileItIsOnAMonitor) {
    const Monitor main = PlacementRig::kMonitor;
    const Monitor right{QRect(1920, -200, 1280, 1024), QRect(1920, -200, 1280, 1000)};
    const QPoint firstPlacement(1552, 564);  // 24 px from the right, resting on the taskbar
    const RestoreCase cases[] = {
        {"nothing stored", std::nullopt, {main}, true, firstPlacement},
        {"30 px below the bottom", QPoint(960, 1110), {main}, true, QPoint(788, 642)},
        {"30 px below the top", QPoint(960, 30), {main}, true, firstPlacement},
        {"64 px below the top", QPoint(960, 64), {main}, true, QPoint(788, -404)},
        {"64 px left of the left edge", QPoint(-64, 500), {main}, true, QPoint(-236, 32)},
        {"65 px left of the left edge", QPoint(-65, 500), {main}, true, firstPlacement},
        {"64 px beyond the bottom-right", QPoint(1984, 1144), {main}, true, QPoint(1812, 676)},
        {"on the second monitor", QPoint(2560, 700), {main, right}, true, QPoint(2388, 232)},
        {"off every monitor, no primary", QPoint(5000, 5000), {main}, false, std::nullopt},
        {"nothing stored, no primary", std::nullopt, {main}, false, std::nullopt},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlacementRig rig;
        QObject::disconnect(rig.moves);  // only what the restore itself does
        rig.store.stored = c.stored;
        rig.port.monitorList = c.monitors;
        if (!c.hasPrimary)
            rig.port.primary.reset();
        bool finished = false;

        rig.placement.restoreWindowPlacement(std::nullopt, [&] { finished = true; });

        // The callback must come even when there is nowhere to put the window, or a start-up that
        // waits for it would hang.
        EXPECT_TRUE(finished);
        EXPECT_THAT(rig.layouts, IsEmpty());
        if (c.expected) {
            EXPECT_THAT(rig.port.log,
                        ElementsAre("setPosition " + FakeWindowPort::text(*c.expected)));
            EXPECT_EQ(rig.placement.anchor(), c.expected);
        } else {
            EXPECT_THAT(rig.port.log, IsEmpty());
        }
    }
}

// The sizes follow from the table: width is the sprite plus 24 but at least 344, height the sprite
// plus 340, both times the ratio and rounded. So 330 at 1 gives 354 x 670, and 512 at 2 gives 536
// * 2 = 1072 by 852 * 2 = 1704.
struct ResizeCase {
    qreal sprite;
    qreal ratio;
    QSize expected;
};

TEST(WindowPlacement, ResizeFitsTheSpriteAndKeepsTheBottomCentre) {
    const ResizeCase cases[] = {
        {128, 1, {344, 468}},  // the window the host opened: nothing to do
        {128.0000000001, 1, {344, 468}},
        {256, 1, {344, 596}},
        {200.5, 1, {344, 541}},
        {330, 1, {354, 670}},
        {512, 1, {536, 852}},
        {128, 1.25, {430, 585}},
        {128, 1.5, {516, 702}},
        {512, 2, {1072, 1704}},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sprite << " at " << c.ratio);
        PlacementRig rig(c.ratio);
        rig.placement.restoreWindowPlacement();  // (1552, 564), bottom-centre (1724, 1032)

        rig.placement.resizeWindowToSprite(c.sprite);
        rig.port.paintAll();

        EXPECT_EQ(rig.port.size, c.expected);
        // An unchanged size must not write to the store. The sprite of 128.0000000001 shows that a
        // rounding error in the sprite size does not count as a change.
        if (c.expected == QSize(344, 468)) {
            EXPECT_THAT(rig.store.saves, IsEmpty());
        } else {
            EXPECT_THAT(rig.store.saves, ElementsAre(QPoint(1724, 1032)));
        }
        // Wherever the settle put the window, the mascot stands where the anchor says, as far
        // as its window reaches.
        ASSERT_FALSE(rig.layouts.empty());
        const StageLayout& layout = rig.layouts.back();
        EXPECT_FALSE(layout.hidden);
        // At 1.25 the anchor becomes (1724 - 215, 1032 - 585) = (1509, 447), but a window 430 wide
        // only fits up to x 1490. The mascot is therefore looked for at the anchor's spot, not at
        // the middle of the window.
        const QPointF expected =
            mascotWithin(mascotAtAnchor(*rig.placement.anchor(), c.expected, c.ratio, c.sprite),
                         rig.port.position, c.expected, c.ratio, c.sprite);
        EXPECT_SAME_SPOT(mascotOnScreen(rig.port.position, c.expected, c.ratio, c.sprite, layout),
                         expected);
    }
}

struct DropCase {
    const char* name;
    QPoint drop;
    QPoint window;  // where the window stands after the settle
    bool below;
};

// The mascot's place decides the side of the bubbles. Dropped at y -70 its top is at 266, which
// leaves them above, and the window just comes down to 0. At y -200 its top is at 136, so they go
// below and the window starts 4 px over the mascot, at 132. A drop past the bottom is not pulled
// up.
TEST(WindowPlacement, SettleAfterADragKeepsTheMascotWhereItWasDropped) {
    // Window 344 x 468, sprite 128: the mascot's top is 336 px below the window's top.
    const DropCase cases[] = {
        {"in the open", QPoint(800, 400), QPoint(800, 400), false},
        {"half off the left edge", QPoint(-172, 400), QPoint(0, 400), false},
        {"half off the right edge", QPoint(1748, 400), QPoint(1576, 400), false},
        {"window above the screen, mascot low enough", QPoint(800, -70), QPoint(800, 0), false},
        {"mascot near the top", QPoint(500, -200), QPoint(500, 132), true},
        {"top-left corner", QPoint(-100, -250), QPoint(0, 82), true},
        {"hanging below the bottom", QPoint(800, 900), QPoint(800, 900), false},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlacementRig rig;
        rig.start();

        rig.dragTo(c.drop);
        rig.port.paintAll();

        EXPECT_EQ(rig.port.position, c.window);
        // The anchor stays at the drop even where the window was pushed inside, and the store gets
        // its bottom-centre, 172 right and 468 down.
        EXPECT_EQ(rig.placement.anchor(), c.drop);
        EXPECT_THAT(rig.store.saves, ElementsAre(c.drop + QPoint(172, 468)));
        const StageLayout& layout = rig.layouts.back();
        EXPECT_EQ(layout.below, c.below);
        EXPECT_FALSE(layout.hidden);
        // Half off the screen it comes whole to the screen's edge, never cut off by its window.
        EXPECT_EQ(mascotOnScreen(rig.port.position, rig.port.size, 1, 128, layout),
                  mascotWithin(mascotAtAnchor(c.drop, rig.port.size, 1, 128), rig.port.position,
                               rig.port.size, 1, 128));
        if (c.below) {
            EXPECT_EQ(layout.top, 4);
        }
    }
}

// The window and its contents do not change on screen at the same moment. The stage is hidden and
// two paints pass before the jump, then two more before it is shown in its new layout, so the
// mascot is not seen in a wrong place between.
TEST(WindowPlacement, FlipBelowHidesTheStageAroundTheJump) {
    PlacementRig rig(1.5);
    rig.start();  // 516 x 702, pushed 62 px left of its anchor to fit the monitor
    ASSERT_EQ(rig.port.position, QPoint(1404, 330));

    rig.placement.beginMascotDrag();
    // The window was 62 px left of its anchor when the drag began, and the mascot was drawn that
    // much to the right. Dropping the window at x 500 thus puts the anchor at 562. The mascot's
    // top is at -300 + 336 * 1.5 = 204, and the window goes 4 * 1.5 = 6 px higher, to 198.
    rig.port.moveBySystem(QPoint(500, -300));
    rig.port.log.clear();
    rig.clock.advance(PlacementRig::kQuietEndMs);
    rig.port.paintAll();

    // Anchor (562, -300): the mascot's top stands at 204, 136 px below the screen's top.
    EXPECT_THAT(rig.port.log, ElementsAre("layout hidden", "paint", "paint", "setPosition 562,198",
                                          "layout hidden below", "layout hidden below", "paint",
                                          "paint", "layout below"));
    const StageLayout& layout = rig.layouts.back();
    EXPECT_EQ(layout.top, 4);
    EXPECT_EQ(layout.x, 0);
    EXPECT_EQ(layout.under, 0);  // panels are capped by it
    EXPECT_SAME_SPOT(mascotOnScreen(rig.port.position, rig.port.size, 1.5, 128, layout),
                     mascotAtAnchor(QPoint(562, -300), rig.port.size, 1.5, 128));
}

TEST(WindowPlacement, PaintsThatNeverComeAreWaitedForAtMost50Ms) {
    PlacementRig rig;
    rig.start();
    rig.dragTo(QPoint(500, -200));
    ASSERT_TRUE(rig.layouts.back().hidden);

    // Two paints are awaited on each side of the jump, at most 50 ms each. With none coming, the
    // window moves at 100 ms and the stage shows again 100 ms later, so a window that is not
    // painted cannot stay hidden.
    rig.clock.advance(99);
    EXPECT_THAT(rig.port.log, testing::Not(testing::Contains("setPosition 500,132")));
    rig.clock.advance(1);
    EXPECT_THAT(rig.port.log, testing::Contains("setPosition 500,132"));
    rig.clock.advance(100);
    EXPECT_FALSE(rig.layouts.back().hidden);
}

// `untilJustBefore` stops 1 ms short of the expected end and `end` supplies the rest, so ending
// too early fails as surely as ending too late. `moves` is false where the window never left its
// start, so the drop is not its anchor.
struct DragEndCase {
    const char* name;
    std::function<void(PlacementRig&)> untilJustBefore;
    std::function<void(PlacementRig&)> end;
    bool moves = true;
};

TEST(WindowPlacement, DragEndsOnceAndSettlesOnce) {
    const QPoint drop(800, 400);
    const DragEndCase cases[] = {
        {"press without movement",
         [](PlacementRig& rig) { rig.clock.advance(1500 + PlacementRig::kLetGoMs - 1); },
         [](PlacementRig& rig) { rig.clock.advance(1); }, false},
        {"quiet after the last move",
         [drop](PlacementRig& rig) {
             rig.clock.advance(1000);
             rig.port.moveBySystem(drop - QPoint(10, 0));
             // Shorter than the 300 ms of quiet, so the second move starts the wait again.
             rig.clock.advance(250);
             rig.port.moveBySystem(drop);
             rig.clock.advance(PlacementRig::kQuietEndMs - 1);
         },
         [](PlacementRig& rig) { rig.clock.advance(1); }},
        {"a pause with the button held, then more moves and a release",
         [drop](PlacementRig& rig) {
             rig.port.buttonHeld = true;
             rig.port.moveBySystem(drop - QPoint(300, 200));
             // Far longer than the quiet time: while the button is held, a pause must not end the
             // drag.
             rig.clock.advance(2000);
             rig.port.moveBySystem(drop);
             rig.clock.advance(1000);
             rig.port.buttonHeld = false;
             rig.clock.advance(200);  // the next look finds the button up
             rig.clock.advance(PlacementRig::kLetGoMs - 1);
         },
         [](PlacementRig& rig) { rig.clock.advance(1); }},
        {"window moves reported only when the button is let go",
         [drop](PlacementRig& rig) {
             rig.port.buttonHeld = true;
             rig.clock.advance(3000);
             rig.port.buttonHeld = false;
             // The drag must still be open here, or the late move would count as the system's and
             // leave the anchor behind. The move starts the 150 ms of grace again.
             rig.clock.advance(300);
             rig.port.moveBySystem(drop);  // late, after the button is up
             rig.clock.advance(PlacementRig::kLetGoMs - 1);
         },
         [](PlacementRig& rig) { rig.clock.advance(1); }},
        {"button released",
         [drop](PlacementRig& rig) {
             rig.port.moveBySystem(drop);
             rig.clock.advance(100);
             rig.port.releaseButton();
             rig.clock.advance(PlacementRig::kLetGoMs - 1);
         },
         [](PlacementRig& rig) { rig.clock.advance(1); }},
        {"button released before the last move is reported",
         [drop](PlacementRig& rig) {
             rig.port.moveBySystem(drop - QPoint(200, 100));
             rig.port.releaseButton();
             rig.clock.advance(20);
             // Comes 20 ms into the grace, so the end is counted from this move and not from the
             // release.
             rig.port.moveBySystem(drop);
             rig.clock.advance(PlacementRig::kLetGoMs - 1);
         },
         [](PlacementRig& rig) { rig.clock.advance(1); }},
        {"mouse moved with no button held",
         [drop](PlacementRig& rig) {
             rig.port.moveBySystem(drop);
             rig.port.moveMouseWithoutButton();
             rig.clock.advance(PlacementRig::kLetGoMs - 1);
         },
         [](PlacementRig& rig) { rig.clock.advance(1); }},
    };
    for (const DragEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlacementRig rig;
        rig.start();

        rig.placement.beginMascotDrag();
        EXPECT_TRUE(rig.port.tracking);
        c.untilJustBefore(rig);
        // Nothing is saved or published while the drag lasts; here the window stands at its
        // anchor, so the layout has nothing to make up for.
        EXPECT_THAT(rig.store.saves, IsEmpty());
        EXPECT_THAT(rig.layouts, IsEmpty());

        c.end(rig);
        EXPECT_FALSE(rig.port.tracking);
        if (c.moves) {
            EXPECT_EQ(rig.placement.anchor(), drop) << "the anchor is where the mascot was dropped";
        }
        EXPECT_THAT(rig.store.saves, ElementsAre(*rig.placement.anchor() + QPoint(172, 468)));
        EXPECT_EQ(rig.layouts.size(), 1u);  // one settle, with nothing to move

        // The port passes mouse events on only while tracking is on, so these two reach nobody
        // once the drag has ended. The 5000 ms then show that no timer is left to settle or save a
        // second time.
        rig.port.releaseButton();
        rig.port.moveMouseWithoutButton();
        rig.clock.advance(5000);
        EXPECT_EQ(rig.store.saves.size(), 1);
        EXPECT_EQ(rig.layouts.size(), 1u);
    }
}

// A move outside a drag is not the user's choice, so the anchor and the store keep their values
// and only the layout gives way. Moved 30 physical px down at ratio 2, the window must draw the
// mascot 30 / 2 = 15 higher, which is `under`.
TEST(WindowPlacement, SystemMoveShiftsTheMascotBackAndKeepsTheAnchor) {
    PlacementRig rig(2);
    rig.start();
    const QPoint anchor = *rig.placement.anchor();
    const QPointF mascot = mascotAtAnchor(anchor, rig.port.size, 2, 128);

    rig.port.moveBySystem(rig.port.position + QPoint(50, 30));

    EXPECT_EQ(rig.placement.anchor(), anchor);
    EXPECT_THAT(rig.store.saves, IsEmpty());
    ASSERT_EQ(rig.layouts.size(), 1u);
    EXPECT_EQ(rig.layouts[0].under, 15);
    EXPECT_EQ(mascotOnScreen(rig.port.position, rig.port.size, 2, 128, rig.layouts[0]), mascot);
}

// `mascot` is the dropped spot brought whole into a work area. After a drop at (1500, 500) it
// stood at (1608, 836); on 1280 x 672 that becomes (1280 - 128, 672 - 128) = (1152, 544).
struct MonitorChangeCase {
    const char* name;
    QList<Monitor> before;
    QPoint drop;  // where the user left the window
    QList<Monitor> after;
    QPointF mascot;  // where the mascot stands afterwards
    // False also where the mascot shifts but its window still reaches the new spot: with the
    // taskbar on the left it goes from x 8 to 100 inside a window that stays at 0.
    bool moves;      // whether the window had to move for it
};

TEST(WindowPlacement, MonitorChangesKeepTheMascotWholeInAWorkArea) {
    const Monitor main = PlacementRig::kMonitor;
    const Monitor right{QRect(1920, 0, 1920, 1080), QRect(1920, 0, 1920, 1032)};
    const Monitor taller{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 980)};
    const Monitor taskbarLeft{QRect(0, 0, 1920, 1080), QRect(100, 0, 1820, 1080)};
    const Monitor smaller{QRect(0, 0, 1280, 720), QRect(0, 0, 1280, 672)};
    // Window 344 x 468, sprite 128: the mascot stands 108 px right of and 336 px below the
    // window's top-left corner.
    const MonitorChangeCase cases[] = {
        {"its monitor unplugged", {main, right}, {2500, 400}, {main}, {1792, 736}, true},
        {"another monitor unplugged", {main, right}, {500, 400}, {right, main}, {608, 736}, false},
        {"a monitor added", {main}, {500, 400}, {main, right}, {608, 736}, false},
        {"the taskbar grew", {main}, {800, 564}, {taller}, {908, 852}, true},
        {"the taskbar moved to the left", {main}, {-100, 400}, {taskbarLeft}, {100, 736}, false},
        {"a lower resolution", {main}, {1500, 500}, {smaller}, {1152, 544}, true},
    };
    for (const MonitorChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlacementRig rig;
        rig.port.monitorList = c.before;
        rig.start();
        rig.dragTo(c.drop);
        rig.port.paintAll();
        const auto stored = rig.store.stored;
        rig.port.log.clear();

        rig.port.monitorList = c.after;
        // The first monitor of the new list becomes primary, so with {right, main} the primary
        // changes under a mascot that has to stay where it is.
        rig.port.primary = c.after.front();
        emit rig.port.monitorsChanged();
        emit rig.port.monitorsChanged();  // one change comes as several notifications
        rig.port.paintAll();

        const QPointF mascot =
            mascotOnScreen(rig.port.position, rig.port.size, 1, 128, rig.layouts.back());
        EXPECT_EQ(mascot, c.mascot);
        EXPECT_FALSE(rig.layouts.back().hidden);
        // Counts the window moves, so a second notification that moved the window again would fail
        // here.
        EXPECT_EQ(std::count_if(rig.port.log.begin(), rig.port.log.end(),
                                [](const std::string& e) { return e.starts_with("setPosition"); }),
                  c.moves ? 1 : 0);
        // Saving the makeshift place would lose the way back to the user's own when the monitor
        // returns.
        EXPECT_EQ(rig.store.stored, stored);  // the user's place is remembered
    }
}

TEST(WindowPlacement, AMonitorThatComesBackTakesTheMascotBackToItsPlace) {
    const Monitor right{QRect(1920, -200, 1280, 1024), QRect(1920, -200, 1280, 984)};
    PlacementRig rig;
    rig.port.monitorList = {PlacementRig::kMonitor, right};
    rig.start();
    rig.dragTo({2500, 300});
    rig.port.paintAll();
    const QPointF dropped(2608, 636);
    ASSERT_EQ(mascotOnScreen(rig.port.position, rig.port.size, 1, 128, rig.layouts.back()),
              dropped);

    rig.port.monitorList = {PlacementRig::kMonitor};
    emit rig.port.monitorsChanged();
    rig.port.paintAll();
    // Undocked: the window went to the remaining monitor, the mascot whole at its right edge.
    EXPECT_EQ(mascotOnScreen(rig.port.position, rig.port.size, 1, 128, rig.layouts.back()),
              QPointF(1792, 636));
    // Windows moves a window off a monitor that went away by itself; the mascot stays whole
    // inside its window meanwhile.
    rig.port.moveBySystem({200, 100});
    // The wanted spot is out of reach, so the mascot goes as far as the window allows: 200 + 344 -
    // 128 = 416 across, and 100 + 336 = 436 down, where 4 px stay free under it.
    EXPECT_EQ(mascotOnScreen(rig.port.position, rig.port.size, 1, 128, rig.layouts.back()),
              QPointF(416, 436));

    rig.port.monitorList = {PlacementRig::kMonitor, right};
    emit rig.port.monitorsChanged();
    rig.port.paintAll();
    EXPECT_EQ(mascotOnScreen(rig.port.position, rig.port.size, 1, 128, rig.layouts.back()),
              dropped);
}

TEST(WindowPlacement, SettleInPlaceMakesNoWindowCall) {
    PlacementRig rig;
    rig.start();

    rig.placement.resizeWindowToSprite(128);

    // One layout and no hiding, paint request or window move: a settle already in place must not
    // make the stage flicker.
    EXPECT_THAT(rig.port.log, ElementsAre("layout"));
}

// At 1.25 not every physical position can be had: the start-up settle asks for y 447 and the
// window lands on 448. A later settle takes that as reached instead of jumping again.
TEST(WindowPlacement, SettleTakesTheNearestReachablePositionAsReached) {
    // In y, 447 / 1.25 = 357.6 becomes 358, and 358 * 1.25 = 447.5 becomes 448. Compared with the
    // bare target, the window would seem 1 px off at every settle and would hide and jump each
    // time.
    PlacementRig rig(1.25);
    rig.port.logicalPositions = true;
    rig.start();
    ASSERT_EQ(rig.port.position, QPoint(1490, 448));  // pushed inside on the right

    rig.placement.resizeWindowToSprite(128);
    rig.port.paintAll();

    EXPECT_THAT(rig.port.log, ElementsAre("layout"));
}

TEST(WindowPlacement, FirstPlacementMeasuresTheWindowAtItsSpriteSize) {
    PlacementRig rig;
    rig.port.size = QSize(260, 364);  // as the host opens it

    // The sprite size lets the gap be measured with the final width. Taken at 260 px, the window
    // would start at 1920 - 24 - 260 = 1636, and growing about its bottom-centre 1766 would move
    // its left edge to 1594 and its right one past the screen.
    rig.placement.restoreWindowPlacement(128);
    rig.placement.resizeWindowToSprite(128);
    rig.port.paintAll();

    EXPECT_EQ(rig.port.size, QSize(344, 468));
    EXPECT_EQ(rig.port.position, QPoint(1552, 564)) << "24 px from the work area's right edge";
    EXPECT_EQ(rig.placement.anchor(), QPoint(1552, 564));
}

TEST(WindowPlacement, LeavesBubblesBelowEvenWhereTheWindowNeedsNoMove) {
    PlacementRig rig;
    rig.start();
    rig.dragTo(QPoint(500, -200));
    rig.port.paintAll();
    ASSERT_TRUE(rig.layouts.back().below);

    // A taller desktop: the mascot is far from the top now, and the system put the window back
    // at its anchor.
    rig.port.monitorList = {{QRect(0, -1080, 1920, 2160), QRect(0, -1080, 1920, 2112)}};
    // Outside a drag, so the anchor is still (500, -200) and the window now stands on it.
    // Comparing positions alone would find nothing to do and leave the bubbles below.
    rig.port.moveBySystem(QPoint(500, -200));
    rig.placement.resizeWindowToSprite(128);
    rig.port.paintAll();

    EXPECT_EQ(rig.port.position, QPoint(500, -200));
    EXPECT_FALSE(rig.layouts.back().below);
    EXPECT_FALSE(rig.layouts.back().hidden);
}

TEST(WindowPlacement, QueuedOperationsNeverInterleave) {
    PlacementRig rig;
    rig.start();
    rig.dragTo(QPoint(500, -200));  // the settle now waits for paints

    rig.placement.resizeWindowToSprite(256);
    // The resize was asked for while the stage is hidden for the jump, so it has to wait its turn;
    // a new size in the middle would spoil the place the jump was worked out for.
    EXPECT_THAT(rig.port.log, testing::Not(testing::Contains("setSize 344x596")));
    rig.port.paintAll();

    const auto& log = rig.port.log;
    // Matches the whole entry, so "layout hidden below" is passed over and this is the layout that
    // ends the jump.
    const auto jumpEnd = std::find(log.begin(), log.end(), "layout below");
    ASSERT_NE(jumpEnd, log.end());
    EXPECT_NE(std::find(jumpEnd, log.end(), "setSize 344x596"), log.end());
}

TEST(WindowPlacement, FailuresAreLoggedAndThePlacementGoesOn) {
    PlacementWarnings warnings;
    PlacementRig rig;

    rig.port.failRead = true;
    bool restored = false;
    // Without a readable window the restore gives up, but still reports that it is done.
    rig.placement.restoreWindowPlacement(std::nullopt, [&] { restored = true; });
    EXPECT_TRUE(restored);
    ASSERT_EQ(PlacementWarnings::messages.size(), 1);
    EXPECT_THAT(PlacementWarnings::messages[0].toStdString(), HasSubstr("restore"));

    // A move refused in the middle of a jump must not leave the stage hidden.
    rig.port.failRead = false;
    rig.start();
    // Set only after start(), so that the jump of the drag is the move refused.
    rig.port.failSetPosition = true;
    rig.dragTo(QPoint(500, -200));
    rig.port.paintAll();
    EXPECT_FALSE(rig.layouts.back().hidden);
    EXPECT_EQ(PlacementWarnings::messages.size(), 2);

    rig.port.failSetPosition = false;
    rig.placement.resizeWindowToSprite(256);
    // The refused move must not block the operations queued after it.
    EXPECT_EQ(rig.port.size, QSize(344, 596));
}

}  // namespace
