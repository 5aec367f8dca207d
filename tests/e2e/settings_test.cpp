/*
 * Drives the settings panel on a real desktop as a person would, with wheel, keyboard and
 * screen-reader actions, and checks what the desktop, the stored settings and the screen reader
 * then report. Tests start the companion in their own temporary home and go through one shared
 * opening step, which leaves the panel open at a mascot size of 100 %. From there they look at
 * wheel scrolling, the two system boxes, the focus order and the panel's height. Results arrive
 * late from another process, so expected changes are polled for, while fixed waits let things
 * settle or give an unwanted change time to show.
 */
#include "desktop.h"
#include "hand.h"
#include "screen_reader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The companion started afresh, its greeting gone, with "Ajustes" open.
::testing::AssertionResult openSettings(Companion& companion) {
    companion.start();
    if (!companion.waitForMainWindow())
        return ::testing::AssertionFailure() << "no main window";
    // Both halves are needed: waiting just for the greeting to be gone could succeed before it has
    // even appeared.
    if (!screen_reader::waitFor(QStringLiteral("¡Hola, Entrenador!")) ||
        !screen_reader::waitForGone(QStringLiteral("¡Hola, Entrenador!")))
        return ::testing::AssertionFailure() << "the greeting did not come and go";
    if (auto opened = hand::openFromMenu(QStringLiteral("Ajustes")); !opened)
        return opened;
    // The value in the label matters too: the size test begins with 200 and needs a start at
    // another size to see the window change.
    if (!screen_reader::waitFor(QStringLiteral("Tamaño de la mascota: 100 %")))
        return ::testing::AssertionFailure() << "no settings panel";
    return ::testing::AssertionSuccess();
}

TEST(Settings, TheWheelOverAValueControlScrollsThePanelAndChangesNoSetting) {
    // Declared before the companion, so the companion is destroyed first and its folder is removed
    // after it.
    QTemporaryDir home;
    Companion companion(home.path());
    ASSERT_TRUE(openSettings(companion));

    // A slider, a combo box and a slider further down; none of them has the keyboard focus.
    for (const QString& name : {QStringLiteral("Tamaño de la mascota"), QStringLiteral("Modelo"),
                                QStringLiteral("Volumen")}) {
        SCOPED_TRACE(name.toStdString());
        const auto control = hand::bringIntoView(name);
        ASSERT_TRUE(control);
        // Bringing the control into view may still be moving the panel; the position and settings
        // compared below must be read at rest.
        QTest::qWait(300);
        // Taken anew for each control, so a change made by one is not blamed on the next.
        const QByteArray stored = companion.settingsText();
        hand::moveTo(control->rect.center());
        QTest::qWait(150);
        // Button 5 is one wheel notch down in X11. It goes to whatever lies under the pointer,
        // hence the move first.
        desktop::run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("5")});
        // Scrolling down moves the content up, so the control's top must become smaller than it
        // was.
        EXPECT_TRUE(desktop::waitFor([&] {
            const auto moved = screen_reader::find(name);
            return moved && moved->rect.top() < control->rect.top();
        })) << "the panel scrolls";
        // A change that must not happen cannot be polled for; this leaves time for a late write to
        // reach the settings.
        QTest::qWait(300);
        EXPECT_EQ(companion.settingsText(), stored) << "no setting changed";
    }
    EXPECT_TRUE(screen_reader::find(QStringLiteral("Tamaño de la mascota: 100 %")))
        << "the size shown is the mascot's";
}

// What a screen reader's Toggle does to the two boxes that only show what the system says.
TEST(Settings, TheToggleActionOfTheSystemBoxesReachesTheWindowAndTheAutostartEntry) {
    QTemporaryDir home;
    Companion companion(home.path());
    ASSERT_TRUE(openSettings(companion));
    const auto window = desktop::companionMainWindow();
    ASSERT_TRUE(window);
    // Asks for the state kept on the window itself, so a box that merely looks ticked does not
    // pass.
    const auto onTop = [&] {
        return desktop::property(window->id, QStringLiteral("_NET_WM_STATE"))
            .contains(u"_NET_WM_STATE_ABOVE");
    };
    const QDir autostart(home.filePath(QStringLiteral("config/autostart")));
    const auto registered = [&] {
        return !autostart.entryList({QStringLiteral("*.desktop")}, QDir::Files).isEmpty();
    };
    // Both must hold before the toggles, or their absence afterwards would prove nothing.
    ASSERT_TRUE(desktop::waitFor([&] { return onTop() && registered(); }))
        << "on top and registered from the first start";

    ASSERT_TRUE(screen_reader::act(QStringLiteral("Toggle"),
                                   QStringLiteral("Siempre encima de otras ventanas")));
    EXPECT_TRUE(desktop::waitFor([&] { return !onTop(); })) << "the window leaves the top";
    EXPECT_TRUE(desktop::waitFor([&] {
        return companion.settingsText().contains(R"("alwaysOnTop": "false")");
    })) << companion.settingsText().toStdString();

    // The action is retried while it fails, and the first success ends the wait, so the box is
    // switched once.
    ASSERT_TRUE(desktop::waitFor([] {
        return screen_reader::act(QStringLiteral("Toggle"), QStringLiteral("Iniciar con Windows"));
    })) << "once the box knows the registration";
    EXPECT_TRUE(desktop::waitFor([&] { return !registered(); }))
        << "the start-at-log-on entry goes";
    ASSERT_TRUE(
        screen_reader::act(QStringLiteral("Toggle"), QStringLiteral("Iniciar con Windows")));
    EXPECT_TRUE(desktop::waitFor(registered)) << "and comes back";
}

// The names the keyboard focus passes through, from the panel's back button on, until `last`.
QStringList tabUntil(const QString& last) {
    // Starting with the current stop keeps the list from being empty, so last() is valid in the
    // loop's condition.
    QStringList passed{screen_reader::focused()};
    // Entries read "role name", so the leading space makes "push button Volver" match "Volver" but
    // not a word that merely ends that way. After 80 tabs the walk gives up and returns what it
    // has.
    for (int tab = 0; tab < 80 && !passed.last().endsWith(u' ' + last); ++tab) {
        hand::key(QStringLiteral("Tab"));
        QTest::qWait(100);
        passed.append(screen_reader::focused());
    }
    return passed;
}

// Where `name` first comes in `names` ("role name" each); -1 for nowhere.
qsizetype placeOf(const QStringList& names, const QString& name) {
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.at(i).endsWith(u' ' + name))
            return i;
    return -1;
}

TEST(Settings, TabWalksThePanelInScreenOrderAndEnterPressesButtons) {
    QTemporaryDir home;
    Companion companion(home.path());
    ASSERT_TRUE(openSettings(companion));
    EXPECT_TRUE(desktop::waitFor([] { return screen_reader::focused() == u"push button Volver"; }))
        << "the panel opens with the keyboard on its first control: "
        << screen_reader::focused().toStdString();

    const QStringList passed = tabUntil(QStringLiteral("Aviso de agua"));
    const std::string walk = passed.join(QStringLiteral(" → ")).toStdString();
    // A control without a name leaves just its role and the space after it.
    for (const QString& stop : passed)
        EXPECT_FALSE(stop.endsWith(u' ')) << "a stop without a name: " << walk;
    // Landmarks of each section, top to bottom as the panel shows them.
    const QStringList order{QStringLiteral("Volver"),
                            QStringLiteral("Tamaño de la mascota"),
                            QStringLiteral("Siempre encima de otras ventanas"),
                            QStringLiteral("No dejar que la PC se suspenda ni se bloquee"),
                            QStringLiteral("Cómo te llama"),
                            QStringLiteral("Hablar en voz alta"),
                            QStringLiteral("Reposo"),
                            QStringLiteral("Aviso de agua")};
    // A landmark the walk missed has place -1, and no place is below that, so the comparison with
    // it on the right fails.
    for (qsizetype i = 1; i < order.size(); ++i)
        EXPECT_LT(placeOf(passed, order.at(i - 1)), placeOf(passed, order.at(i)))
            << order.at(i - 1).toStdString() << " before " << order.at(i).toStdString() << ": "
            << walk;

    // The screen reader lists the sections in the same order.
    QStringList sections;
    // Leaves out the settings panel itself and unnamed panels, which are no sections.
    for (const auto& item : screen_reader::items())
        if (item.role == u"panel" && !item.name.isEmpty() && item.name != u"Ajustes")
            sections.append(item.name);
    EXPECT_EQ(sections.join(u", ").toStdString(),
              "Sistema, Nombre, Mensajes, Avatar, Voz (Fish Audio), Google Calendar y Tasks, "
              "Probar");

    // Enter presses the focused button, and answers the bubble it brings.
    hand::key(QStringLiteral("Return"));
    ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("Ya bebí")));
    // The bubble's button must have the focus before the second Return, which would otherwise
    // press "Aviso de agua" again.
    EXPECT_TRUE(desktop::waitFor([] { return screen_reader::focused() == u"push button Ya bebí"; }))
        << screen_reader::focused().toStdString();
    hand::key(QStringLiteral("Return"));
    EXPECT_TRUE(screen_reader::waitForGone(QStringLiteral("Ya bebí")));
}

// The panel's height on screen; 0 while it does not show.
int panelHeight() {
    const auto panel = screen_reader::find(QStringLiteral("Ajustes"));
    return panel ? panel->rect.height() : 0;
}

TEST(Settings, ThePanelFitsTheWindowAfterTheMascotChangesSize) {
    QTemporaryDir home;
    Companion companion(home.path());
    ASSERT_TRUE(openSettings(companion));
    // Each size differs from the one before, starting from 100, so the window's height has to
    // change every round, once growing and once shrinking by a lot.
    for (const int size : {200, 50, 100}) {
        SCOPED_TRACE(size);
        const auto window = desktop::companionMainWindow();
        ASSERT_TRUE(window);
        ASSERT_TRUE(screen_reader::setValue(QStringLiteral("Tamaño de la mascota"), size));
        ASSERT_TRUE(desktop::waitFor([&] {
            const auto now = desktop::companionMainWindow();
            return now && now->rect.height() != window->rect.height();
        })) << "the window takes the mascot's new size";
        QTest::qWait(500);
        // Measured on the panel that stayed open during the change, to compare with a freshly
        // opened one below.
        const int fitted = panelHeight();

        // Back to the menu and into the panel again, which opens fitted to this size.
        const auto back = screen_reader::find(QStringLiteral("Volver"));
        ASSERT_TRUE(back);
        hand::press(*back);
        const auto entry = screen_reader::waitFor(QStringLiteral("Ajustes"));
        ASSERT_TRUE(entry);
        hand::press(*entry);
        ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("Tamaño de la mascota")));
        QTest::qWait(300);
        EXPECT_EQ(fitted, panelHeight()) << "as high as when it opens at this size";
    }
}

}  // namespace
