#include "shell/panels/focus_panel.h"
#include "shell/kit/action_button.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(FocusPanelTest, EachDurationButtonChoosesItsLength) {
    FocusPanel panel;
    panel.show();
    QSignalSpy chosen(&panel, &FocusPanel::durationChosen);
    for (const qint64 minutes : kFocusMinutes) {
        QPushButton* button = panel.durationButton(minutes);
        ASSERT_NE(button, nullptr) << minutes;
        EXPECT_EQ(button->text(), QStringLiteral("%1 min").arg(minutes));
        EXPECT_EQ(button->accessibleName(), QStringLiteral("%1 min +%1 XP").arg(minutes));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    ASSERT_EQ(chosen.count(), 4);
    for (int i = 0; i < chosen.count(); ++i)
        EXPECT_EQ(chosen[i][0].toLongLong(), kFocusMinutes[i]);
    EXPECT_EQ(panel.durationButton(15), nullptr);

    // Two equal columns: 5 and 10 side by side, 20 and 30 under them.
    panel.resize(196, panel.sizeHint().height());
    QApplication::processEvents();
    const QRect five = panel.durationButton(5)->geometry();
    const QRect ten = panel.durationButton(10)->geometry();
    const QRect twenty = panel.durationButton(20)->geometry();
    EXPECT_EQ(five.top(), ten.top());
    EXPECT_EQ(five.width(), ten.width());
    EXPECT_EQ(five.left(), twenty.left());
    EXPECT_GT(twenty.top(), five.bottom());
}

TEST(FocusPanelTest, SwitchesBetweenChoosingAndARunningBlock) {
    FocusPanel panel;
    panel.show();
    const auto choosing = [&panel] {
        return panel.durationButton(5)->isVisible() && !panel.cancelButton()->isVisible();
    };
    const auto running = [&panel] {
        return !panel.durationButton(5)->isVisible() && panel.cancelButton()->isVisible();
    };
    EXPECT_FALSE(panel.showsBlock());
    EXPECT_TRUE(choosing());

    panel.setBlock(FocusBlock{20, 1'700'000'000'000});
    panel.setCountdown(QStringLiteral("19:59"));
    EXPECT_TRUE(panel.showsBlock());
    EXPECT_TRUE(running());
    EXPECT_EQ(panel.countdown(), QStringLiteral("19:59"));
    EXPECT_EQ(panel.blockLine(), QStringLiteral("Bloque de 20 min · +20 XP al terminar"));
    EXPECT_EQ(panel.cancelButton()->text(), QStringLiteral("Cancelar (sin XP)"));
    EXPECT_TRUE(panel.cancelButton()->isSecondary());
    QSignalSpy cancelled(&panel, &FocusPanel::cancelPressed);
    QSignalSpy chosen(&panel, &FocusPanel::durationChosen);
    QTest::mouseClick(panel.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(chosen.count(), 0);

    panel.setBlock(std::nullopt);
    EXPECT_FALSE(panel.showsBlock());
    EXPECT_TRUE(choosing());

    // A block of another length replaces the line.
    panel.setBlock(FocusBlock{5, 1'700'000'000'000});
    EXPECT_TRUE(running());
    EXPECT_EQ(panel.blockLine(), QStringLiteral("Bloque de 5 min · +5 XP al terminar"));
}

}  // namespace
