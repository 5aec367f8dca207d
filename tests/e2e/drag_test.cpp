#include "desktop.h"
#include "mascot_on_screen.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using mascot_on_screen::litArea;

bool near(QPoint a, QPoint b, int tolerance = 24) {
    return std::abs(a.x() - b.x()) < tolerance && std::abs(a.y() - b.y()) < tolerance;
}

struct DragShape {
    const char* name;
    int steps;
    int paceMs;
    int pauseMs;  // with the button still held, before it comes up
    QPointF to;   // fraction of the screen
};

// Whatever shape a drag has, the mascot ends up drawn where it was let go, can be dragged again
// from there, and comes back to the last place after a restart.
TEST(Drag, EveryShapeOfDragLeavesTheMascotWhereItWasDropped) {
    const DragShape shapes[] = {
        {"short", 5, 60, 0, {0.35, 0.55}},
        {"a hand's second", 25, 40, 0, {0.6, 0.4}},
        {"fast", 30, 15, 0, {0.25, 0.7}},
        {"slow with a rest before letting go", 20, 80, 700, {0.5, 0.6}},
        {"long, resting mid-way as a hand does", 40, 40, 1500, {0.75, 0.65}},
        {"near the top: bubbles go below", 25, 40, 0, {0.45, 0.15}},
        {"a flick", 3, 10, 0, {0.3, 0.45}},
    };
    const QRect screen = desktop::screen();
    ASSERT_FALSE(screen.isEmpty());
    QTemporaryDir home;
    QPoint dropped;
    {
        Companion companion(home.path());
        companion.start();
        ASSERT_TRUE(companion.waitForMainWindow());
        QRect mascot;
        ASSERT_TRUE(desktop::waitFor([&] { return !(mascot = litArea()).isEmpty(); }));

        for (const DragShape& shape : shapes) {
            SCOPED_TRACE(shape.name);
            // The idle animation floats: wait for the mascot to stand still enough to be grabbed.
            ASSERT_TRUE(desktop::waitFor([&] { return !(mascot = litArea()).isEmpty(); }));
            const QPoint to(qRound(shape.to.x() * screen.width()),
                            qRound(shape.to.y() * screen.height()));
            const QByteArray stored = companion.settingsText();
            mascot_on_screen::drag(mascot.center(), to, shape.steps, shape.paceMs, shape.pauseMs);
            // The window follows the pointer before the drag ends; the place is stored once it
            // has, and only that survives the restart below.
            EXPECT_TRUE(desktop::waitFor([&] { return companion.settingsText() != stored; }))
                << "the drop's place is stored";
            QRect drawn;
            EXPECT_TRUE(desktop::waitFor(
                [&] {
                    drawn = litArea();
                    return !drawn.isEmpty() && near(drawn.center(), to);
                },
                5000))
                << "the mascot is drawn at " << drawn.center().x() << "," << drawn.center().y()
                << " instead of " << to.x() << "," << to.y();
            dropped = to;
        }
    }
    Companion again(home.path());
    again.start();
    ASSERT_TRUE(again.waitForMainWindow());
    QRect back;
    EXPECT_TRUE(desktop::waitFor(
        [&] {
            back = litArea();
            return !back.isEmpty() && near(back.center(), dropped);
        },
        10000))
        << "after a restart the mascot stands at " << back.center().x() << "," << back.center().y();
}

}  // namespace
