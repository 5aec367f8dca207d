/*
 * Builds one Tray with callbacks that count their calls, then checks its menu entries and feeds it
 * menu triggers and icon activations. The counters run on through the whole test, so each expected
 * count includes the steps before it.
 */
#include "tray.h"

#include <QIcon>

#include <gtest/gtest.h>

namespace {

// The first entry is the keyboard's way into the companion's own menu.
TEST(Tray, MenuHasTheFiveEntriesInOrderWithoutAccelerators) {
    // Declared before the tray, so they outlive the callbacks that refer to them.
    int menus = 0, toggles = 0, quits = 0;
    QList<bool> onTop;
    Tray tray(QIcon(), QStringLiteral("Chispín"),
              {[&] { ++menus; }, [&] { ++toggles; }, [&](bool checked) { onTop.append(checked); },
               [&] { ++quits; }});

    QList<QAction*> actions = tray.menu().actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Abrir el menú de Chispín"));
    actions[0]->trigger();
    EXPECT_EQ(menus, 1);
    // Shortens only this local list, not the menu: from here index 0 is the show/hide entry.
    actions.removeFirst();
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Mostrar / ocultar"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Siempre encima"));
    EXPECT_TRUE(actions[1]->isCheckable());
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->text(), QStringLiteral("Salir"));
    for (QAction* action : actions) {
        EXPECT_TRUE(action->shortcut().isEmpty());
        EXPECT_FALSE(action->text().contains(u'&'));
    }
    EXPECT_EQ(tray.icon().toolTip(), QStringLiteral("Chispín"));
    EXPECT_EQ(tray.icon().objectName(), QStringLiteral("main-tray"));
    EXPECT_EQ(tray.items().alwaysOnTop, actions[1]);
    // Reads the menu afresh, because the loop above no longer covered the removed first entry.
    for (QAction* action : tray.menu().actions())
        EXPECT_TRUE(action->shortcut().isEmpty() && !action->text().contains(u'&'));

    actions[1]->trigger();  // the check mark flips before the handler runs
    actions[0]->trigger();
    actions[3]->trigger();
    // The entry started checked, so its single trigger reports false.
    EXPECT_EQ(onTop, QList<bool>{false});
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(quits, 1);

    // Only a left click toggles the window; the menu is the platform's right click.
    emit tray.icon().activated(QSystemTrayIcon::Trigger);
    for (auto reason : {QSystemTrayIcon::Context, QSystemTrayIcon::DoubleClick,
                        QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Unknown})
        emit tray.icon().activated(reason);
    // One toggle from the menu entry and one from the left click.
    EXPECT_EQ(toggles, 2);
}

}  // namespace
