/*
 * Checks how the stage turns placement values into child geometry and when it shows itself. Each
 * test passes a StageLayout to setStageLayout and reads back the geometry of the mascot and the
 * items. Visibility also depends on setPlaced, so the tests that never call it check geometry on a
 * stage that is still invisible.
 */
#include "shell/stage/stage_widget.h"
#include "qt_printers.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// A 344 x 468 window holding the stage, a 128 px mascot and a 200 x 60 bubble.
class StageWidgetTest : public ::testing::Test {
protected:
    StageWidgetTest() {
        window.resize(344, 468);
        stage->setGeometry(0, 0, 344, 468);
        mascot->setFixedSize(128, 128);
        bubble->setFixedSize(200, 60);
        stage->addItem(bubble);
        stage->setMascot(mascot);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    // The window is the stage's parent and deletes it, so it has to be declared first.
    StageWidget* stage = new StageWidget(&window);
    QWidget* mascot = new QWidget;
    QWidget* bubble = new QWidget;
};

TEST_F(StageWidgetTest, LaysTheColumnOutFromThePlacementValues) {
    const auto layout = [](qreal x, qreal under, qreal top, bool below) {
        StageLayout l;
        l.x = x;
        l.under = under;
        l.top = top;
        l.below = below;
        return l;
    };
    // With no shift the mascot's left is (344 - 128) / 2 = 108 and its top 468 - 4 - 128 = 336.
    // The bubble keeps a gap of 6: 336 - 6 - 60 = 270 above, or 4 + 128 + 6 = 138 below. It also
    // stays 8 px inside the window, so a shift of 180 stops it at 344 - 8 - 200 = 136, while the
    // mascot goes on to 288.
    const struct {
        const char* name;
        StageLayout layout;
        QPoint mascot;
        QPoint bubble;
    } cases[] = {
        {"resting 4 px above the bottom", {}, {108, 336}, {72, 270}},
        {"lifted by under", layout(0, 20, 4, false), {108, 316}, {72, 250}},
        {"bubbles below", layout(0, 0, 4, true), {108, 4}, {72, 138}},
        {"bubbles below with more room above", layout(0, 0, 30, true), {108, 30}, {72, 164}},
        {"shifted left", layout(-50, 0, 4, false), {58, 336}, {22, 270}},
        {"shifted further than the bubble may go", layout(-100, 0, 4, false), {8, 336}, {8, 270}},
        {"shifted right past the edge", layout(180, 0, 4, true), {288, 4}, {136, 138}},
        {"half a pixel right rounds up", layout(0.5, 0.5, 4, false), {109, 336}, {73, 270}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage->setStageLayout(c.layout);
        EXPECT_EQ(mascot->geometry(), QRect(c.mascot, QSize(128, 128)));
        EXPECT_EQ(bubble->geometry(), QRect(c.bubble, QSize(200, 60)));
    }
}

TEST_F(StageWidgetTest, KeepsChildrenInsideAndSkipsHiddenOnes) {
    auto* panel = new QWidget;
    panel->setFixedSize(340, 100);  // wider than the window less both margins
    stage->addItem(panel);
    // The stage is not visible yet, so this only clears the panel's own hidden state. The layout
    // has to go by that state, as isVisible() would be false for the panel here.
    panel->show();
    bubble->hide();
    StageLayout layout;
    layout.x = -60;

    stage->setStageLayout(layout);

    // Centred and shifted, the left edge would be 2 - 60 = -58. The left margin wins at 8, even
    // though the right edge then reaches 348. The hidden bubble takes no room, so the bottom is 6
    // px above the mascot.
    EXPECT_EQ(panel->geometry(), QRect(8, 230, 340, 100));
    EXPECT_EQ(mascot->geometry(), QRect(48, 336, 128, 128));
}

TEST_F(StageWidgetTest, HidesUntilPlacedAndWhileTheWindowJumpsAndReportsEveryLayout) {
    QList<QRect> reported;
    QObject::connect(stage, &StageWidget::layoutApplied, stage,
                     [&] { reported.append(mascot->geometry()); });
    StageLayout layout;
    layout.x = -50;
    stage->setStageLayout(layout);
    EXPECT_FALSE(stage->isVisible()) << "the window is not placed yet";
    stage->setPlaced();
    EXPECT_TRUE(stage->isVisible());

    layout.hidden = true;
    stage->setStageLayout(layout);
    EXPECT_FALSE(stage->isVisible());
    layout.hidden = false;
    stage->setStageLayout(layout);
    EXPECT_TRUE(stage->isVisible());

    // Three layouts were set and three reported, the hidden one included, while setPlaced added
    // none.
    EXPECT_EQ(reported, QList<QRect>(3, QRect(58, 336, 128, 128)));
}

}  // namespace
