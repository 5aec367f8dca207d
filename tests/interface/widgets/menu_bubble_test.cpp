/*
 * Drives a MenuBubble with clicks and keys and checks its entries' order, texts, badges and the
 * entryChosen signal; the last test gives a ProgressBar XP and a stage and reads back its text and
 * fraction. The click and badge tests show the menu first, because focus and visibility depend on
 * a shown window.
 */
#include "shell/bubbles/menu_bubble.h"
#include "shell/kit/progress_bar.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Entry = MenuBubble::Entry;

constexpr std::array kEntries{Entry::Focus,    Entry::Notes, Entry::Today, Entry::Agenda,
                              Entry::Settings, Entry::Hide,  Entry::Quit};

TEST(MenuBubbleTest, ShowsTheProgressBarThenTheSevenEntriesInOrder) {
    MenuBubble menu;
    const QStringList expected{QStringLiteral("⏱️ Foco"),    QStringLiteral("📝 Notas"),
                               QStringLiteral("📊 Hoy"),          QStringLiteral("📅 Agenda"),
                               QStringLiteral("⚙️ Ajustes"), QStringLiteral("👻 Ocultar"),
                               QStringLiteral("✖ Salir")};
    QStringList shown;
    QStringList named;
    for (const QPushButton* button : menu.findChildren<QPushButton*>()) {
        shown.append(button->text());
        named.append(button->accessibleName());
    }
    EXPECT_EQ(shown, expected);
    // Read without the emoji, which a screen reader would read as words.
    EXPECT_EQ(named,
              (QStringList{QStringLiteral("Foco"), QStringLiteral("Notas"), QStringLiteral("Hoy"),
                           QStringLiteral("Agenda"), QStringLiteral("Ajustes"),
                           QStringLiteral("Ocultar"), QStringLiteral("Salir")}));
    // The enum's value is the index of the label, so the enumerators have to count from 0 in menu
    // order: Quit is 6 and finds the seventh label.
    for (const Entry entry : kEntries)
        EXPECT_EQ(menu.entryButton(entry)->text(), expected[static_cast<int>(entry)]);
    // The bar sits above the first entry.
    menu.adjustSize();
    // The menu is not shown here, so adjustSize has to lay it out before positions mean anything.
    // bottom() is the last row inside the bar, so a bar touching the entry still passes.
    EXPECT_LT(menu.progressBar()->geometry().bottom(),
              menu.entryButton(Entry::Focus)->geometry().top());
    EXPECT_EQ(menu.entryButton(Entry::Quit)->property("look").toString(), QStringLiteral("danger"));
}

TEST(MenuBubbleTest, AClickAndEnterOnTheFocusedEntryBothChooseIt) {
    MenuBubble menu;
    menu.show();
    QApplication::setActiveWindow(&menu);
    // Focus belongs to the active window. Without one focusWidget() could be null, so the test
    // stops here instead of sending keys to nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    QSignalSpy chosen(&menu, &MenuBubble::entryChosen);
    for (const Entry entry : kEntries) {
        QTest::mouseClick(menu.entryButton(entry), Qt::LeftButton);
        menu.entryButton(entry)->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), menu.entryButton(entry));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    ASSERT_EQ(chosen.count(), 2 * static_cast<int>(kEntries.size()));
    // Each entry gave two signals in a row, the click's and then the key's, so i / 2 finds its
    // entry: signals 4 and 5 both belong to index 2, Today.
    for (int i = 0; i < chosen.count(); ++i)
        EXPECT_EQ(chosen[i][0].value<Entry>(), kEntries[static_cast<std::size_t>(i / 2)]);
    // A click gives no entry the focus, so no focus fill stays behind.
    menu.entryButton(Entry::Notes)->clearFocus();
    // The loop left the focus on Quit, so if Notes had it afterwards, this click would have given
    // it.
    QTest::mouseClick(menu.entryButton(Entry::Notes), Qt::LeftButton);
    EXPECT_FALSE(menu.entryButton(Entry::Notes)->hasFocus());
}

TEST(MenuBubbleTest, ABadgeShowsWhileItHasTextAndLeavesClicksToItsEntry) {
    MenuBubble menu;
    menu.show();
    QPushButton* focus = menu.entryButton(Entry::Focus);
    auto* badge = focus->findChild<QWidget*>(QStringLiteral("badge"));
    ASSERT_NE(badge, nullptr);
    // The menu is visible by now, so this means the badge itself is hidden, not merely its parent.
    EXPECT_FALSE(badge->isVisible());

    menu.setBadge(Entry::Focus, QStringLiteral("24:59"));
    menu.setBadge(Entry::Agenda, QStringLiteral("3"));
    QApplication::processEvents();
    EXPECT_TRUE(badge->isVisible());
    EXPECT_TRUE(
        menu.entryButton(Entry::Agenda)->findChild<QWidget*>(QStringLiteral("badge"))->isVisible());
    EXPECT_EQ(focus->accessibleDescription(), QStringLiteral("24:59"));
    // right() is the last column inside the badge: in an entry 200 wide it is 191, which leaves
    // columns 192 to 199 free.
    EXPECT_EQ(badge->geometry().right(), focus->width() - 8 - 1);  // at the right end

    QSignalSpy chosen(&menu, &MenuBubble::entryChosen);
    QTest::mouseClick(focus, Qt::LeftButton, {}, badge->geometry().center());
    EXPECT_EQ(chosen.count(), 1);

    menu.setBadge(Entry::Focus, QString());
    EXPECT_FALSE(badge->isVisible());
    EXPECT_TRUE(focus->accessibleDescription().isEmpty());
}

TEST(ProgressBarTest, ReadsTheWayToTheNextStageAndIsFullAtTheLast) {
    struct Case {
        qint64 xp;
        StageInfo stage;
        QString numbers;
        qreal fraction;
    };
    // The text shows total XP, but the fraction counts from the stage's start: 250 between 100 and
    // 300 is 150 / 200 = 0.75. With no next threshold the text drops its second number and the bar
    // is full.
    const QList<Case> cases{
        {0, {QStringLiteral("fantel"), 0, 100}, QStringLiteral("0 / 100 XP"), 0.0},
        {250, {QStringLiteral("umbrel"), 100, 300}, QStringLiteral("250 / 300 XP"), 0.75},
        {1500, {QStringLiteral("colosel"), 1500, std::nullopt}, QStringLiteral("1500 XP"), 1.0},
        {4321, {QStringLiteral("colosel"), 1500, std::nullopt}, QStringLiteral("4321 XP"), 1.0},
    };
    for (const Case& test : cases) {
        ProgressBar bar;
        bar.setProgress(QStringLiteral("Chispín"), test.xp, test.stage);
        EXPECT_EQ(bar.numbers(), test.numbers);
        EXPECT_DOUBLE_EQ(bar.fraction(), test.fraction) << test.xp;
        EXPECT_EQ(bar.accessibleName(), QStringLiteral("Chispín"));
        EXPECT_EQ(bar.accessibleDescription(), test.numbers);
    }
}

}  // namespace
