#include "shell/kit/panel_frame.h"
#include "shell/kit/look.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A panel's content: a column of blocks of the given heights.
QWidget* contentOf(int height) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* block = new QWidget;
    block->setFixedHeight(height);
    column->addWidget(block);
    return content;
}

// Shows new widgets, then lets the change climb from the content through the panel to the
// window, a layout at a time.
void settle() {
    QApplication::processEvents();
    for (int layer = 0; layer < 4; ++layer)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();  // the scroll bars follow the new sizes
}

void addBlock(QWidget* content, int height) {
    auto* block = new QWidget;
    block->setFixedHeight(height);
    content->layout()->addWidget(block);
}

TEST(PanelFrameTest, HeightCapLeavesRoomForTheMascotAndWhatIsUnderIt) {
    struct Case {
        int windowHeight;
        qreal sprite;
        int under;
        int cap;
    };
    const QList<Case> cases{
        {600, 0, 0, 448},  // sprite not reported yet: counts as 128
        {600, 96, 10, 470},
        {600, 96.5, 10, 469},  // never taller than the room
        {100, 128, 0, 0},      // no room at all
    };
    for (const Case& test : cases)
        EXPECT_EQ(PanelFrame::heightCap(test.windowHeight, test.sprite, test.under), test.cap)
            << test.windowHeight << " " << test.sprite << " " << test.under;
}

TEST(PanelFrameTest, ContentTallerThanTheCapScrollsInsideIt) {
    // Inside a window that lays the panel out, as the stage does.
    QWidget window;
    window.resize(400, 700);
    auto* column = new QVBoxLayout(&window);
    column->addStretch();
    auto* panel = new PanelFrame;
    column->addWidget(panel, 0, Qt::AlignHCenter);
    panel->setTitle(QStringLiteral("Notas"));
    panel->setContent(contentOf(1000));
    panel->setHeightCap(400, 128, 0);
    window.show();
    settle();
    EXPECT_EQ(panel->box().height(), 248);
    auto* area = panel->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);

    // Short content: the panel is only as tall as it needs, with nothing to scroll.
    panel->setContent(contentOf(40));
    settle();
    EXPECT_LT(panel->box().height(), 248);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_GE(area->viewport()->height(), 40);

    // Content that grows later makes the panel grow with it, up to the cap.
    addBlock(panel->content(), 80);
    settle();
    EXPECT_GE(area->viewport()->height(), 120);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    addBlock(panel->content(), 500);
    settle();
    EXPECT_EQ(panel->box().height(), 248);
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
}

TEST(PanelFrameTest, HeaderHasTheTitleAndABackButtonNamedVolver) {
    PanelFrame panel;
    panel.setTitle(QStringLiteral("<b>Hoy</b>"));
    panel.show();
    QPushButton* back = panel.backButton();
    EXPECT_EQ(back->text(), QStringLiteral("←"));
    EXPECT_EQ(back->accessibleName(), QStringLiteral("Volver"));
    auto* title = panel.findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(panel.title(), QStringLiteral("<b>Hoy</b>"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(title)->role(), QAccessible::Heading);
    EXPECT_LT(title->geometry().right(), back->geometry().left());

    QSignalSpy backPressed(&panel, &PanelFrame::backPressed);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(backPressed.count(), 1);
}

TEST(PanelFrameTest, IsNarrowOrWide) {
    PanelFrame panel;
    panel.adjustSize();
    EXPECT_EQ(panel.box().width(), look::kPanelWidth);
    panel.setWide(true);
    panel.adjustSize();
    EXPECT_EQ(panel.box().width(), look::kPanelWideWidth);
}

}  // namespace
