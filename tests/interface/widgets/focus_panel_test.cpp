/*
 * Checks the two faces of the focus panel: the buttons that choose a length, and the running block
 * with its countdown and cancel button. The tests find buttons by accessible name, click them and
 * read the panel's signals, so they also pin the Spanish texts and what a screen reader is told.
 * Which face shows depends on the block last given to setBlock().
 */
#include "shell/panels/focus_panel.h"
#include "find_by_name.h"
#include "shell/kit/action_button.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Named with what it earns, as a screen reader reads it.
QPushButton* durationButton(const FocusPanel& panel, qint64 minutes) {
    // arg() fills both places marked %1, so 5 gives "5 min +5 XP".
    return findByAccessibleName<QPushButton>(&panel, QStringLiteral("%1 min +%1 XP").arg(minutes));
}

ActionButton* cancelButton(const FocusPanel& panel) {
    return findByAccessibleName<ActionButton>(&panel, QStringLiteral("Cancelar (sin XP)"));
}

TEST(FocusPanelTest, EachDurationButtonChoosesItsLength) {
    FocusPanel panel;
    panel.show();
    QSignalSpy chosen(&panel, &FocusPanel::durationChosen);
    for (const qint64 minutes : kFocusMinutes) {
        QPushButton* button = durationButton(panel, minutes);
        EXPECT_EQ(button->text(), QStringLiteral("%1 min").arg(minutes));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    ASSERT_EQ(chosen.count(), 4);
    for (int i = 0; i < chosen.count(); ++i)
        EXPECT_EQ(chosen[i][0].toLongLong(), kFocusMinutes[i]);
    // 15 is not among the offered lengths, and the lookup throws when no button has the name, so
    // the helpers never hand back null.
    EXPECT_THROW(durationButton(panel, 15), std::runtime_error);

    // Two equal columns: 5 and 10 side by side, 20 and 30 under them.
    panel.resize(196, panel.sizeHint().height());
    // The layout has to run at the new width before the geometries are read.
    QApplication::processEvents();
    const QRect five = durationButton(panel, 5)->geometry();
    const QRect ten = durationButton(panel, 10)->geometry();
    const QRect twenty = durationButton(panel, 20)->geometry();
    EXPECT_EQ(five.top(), ten.top());
    EXPECT_EQ(five.width(), ten.width());
    EXPECT_EQ(five.left(), twenty.left());
    EXPECT_GT(twenty.top(), five.bottom());
}

TEST(FocusPanelTest, SwitchesBetweenChoosingAndARunningBlock) {
    FocusPanel panel;
    panel.show();
    // Both conditions look at each face, so a panel showing both at once, or neither, fails. The
    // lookup finds hidden buttons too, which lets them be asked whether they are visible.
    const auto choosing = [&panel] {
        return durationButton(panel, 5)->isVisible() && !cancelButton(panel)->isVisible();
    };
    const auto running = [&panel] {
        return !durationButton(panel, 5)->isVisible() && cancelButton(panel)->isVisible();
    };
    EXPECT_FALSE(panel.showsBlock());
    EXPECT_TRUE(choosing());

    panel.setBlock(FocusBlock{20, 1'700'000'000'000});
    panel.setCountdown(QStringLiteral("19:59"));
    EXPECT_TRUE(panel.showsBlock());
    EXPECT_TRUE(running());
    EXPECT_EQ(panel.countdown(), QStringLiteral("19:59"));
    EXPECT_EQ(panel.blockLine(), QStringLiteral("Bloque de 20 min · +20 XP al terminar"));
    EXPECT_EQ(cancelButton(panel)->text(), QStringLiteral("Cancelar (sin XP)"));
    EXPECT_TRUE(cancelButton(panel)->isSecondary());
    QSignalSpy cancelled(&panel, &FocusPanel::cancelPressed);
    QSignalSpy chosen(&panel, &FocusPanel::durationChosen);
    QTest::mouseClick(cancelButton(panel), Qt::LeftButton);
    EXPECT_EQ(cancelled.count(), 1);
    // Cancelling must not also count as choosing a length.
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
