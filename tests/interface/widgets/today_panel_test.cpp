/*
 * Feeds a TodayPanel an XP total, a stage and the day's numbers, then reads back the texts it
 * makes of them, and checks that its drink button reports a press. The two setters fill separate
 * parts: setProgress the stage line and the bar, setToday the rows for water, focus and XP.
 */
#include "shell/panels/today_panel.h"
#include "find_by_name.h"
#include "shell/kit/action_button.h"
#include "shell/kit/progress_bar.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Row = TodayPanel::Row;

TEST(TodayPanelTest, ReadsTheWayToTheNextStageAndTodaysNumbers) {
    struct Case {
        qint64 xp;
        StageInfo stage;
        TodayStats today;
        QString stageLine;
        QStringList values;
    };
    // The line counts down to the stage's end: 100 - 64 = 36 and 300 - 299 = 1. With no next
    // threshold it names the final form instead. The three day numbers are glasses, focus minutes
    // and XP, in that order.
    const QList<Case> cases{
        {64,
         {QStringLiteral("fantel"), 0, 100},
         {3, 10, 40},
         QStringLiteral("Faltan 36 XP para evolucionar"),
         {QStringLiteral("3 / 8 vasos"), QStringLiteral("10 min"), QStringLiteral("+40")}},
        // Past the day's cap the glasses still count.
        {299,
         {QStringLiteral("umbrel"), 100, 300},
         {9, 0, 80},
         QStringLiteral("Faltan 1 XP para evolucionar"),
         {QStringLiteral("9 / 8 vasos"), QStringLiteral("0 min"), QStringLiteral("+80")}},
        {1500,
         {QStringLiteral("colosel"), 1500, std::nullopt},
         {0, 65, 0},
         QStringLiteral("¡Chispín es la forma final!"),
         {QStringLiteral("0 / 8 vasos"), QStringLiteral("65 min"), QStringLiteral("+0")}},
    };
    for (const Case& test : cases) {
        TodayPanel panel;
        panel.setProgress(QStringLiteral("Chispín"), test.xp, test.stage);
        panel.setToday(test.today);
        EXPECT_EQ(panel.stageLine(), test.stageLine) << test.xp;
        EXPECT_EQ(findByAccessibleName<ProgressBar>(&panel, QStringLiteral("Chispín"))->stageName(),
                  QStringLiteral("Chispín"));
        EXPECT_EQ(
            (QStringList{panel.value(Row::Water), panel.value(Row::Focus), panel.value(Row::Xp)}),
            test.values)
            << test.xp;
    }
}

TEST(TodayPanelTest, TheDrinkButtonSaysItWasPressed) {
    TodayPanel panel;
    panel.show();
    // Found by the accessible name, which has no emoji, while the text on the button keeps it.
    EXPECT_EQ(findByAccessibleName<ActionButton>(&panel, QStringLiteral("Bebí un vaso"))->text(),
              QStringLiteral("💧 Bebí un vaso"));
    EXPECT_FALSE(
        findByAccessibleName<ActionButton>(&panel, QStringLiteral("Bebí un vaso"))->isSecondary());
    // The press leaves the panel as a signal; the glass count comes in through setToday.
    QSignalSpy pressed(&panel, &TodayPanel::drinkWaterPressed);
    QTest::mouseClick(findByAccessibleName<ActionButton>(&panel, QStringLiteral("Bebí un vaso")),
                      Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
}

}  // namespace
