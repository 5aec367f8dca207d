#include "desktop.h"
#include "mascot_on_screen.h"
#include "screen_reader.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using mascot_on_screen::litArea;

const QStringList kMenuEntries = {QStringLiteral("⏱️ Foco"),    QStringLiteral("📝 Notas"),
                                  QStringLiteral("📊 Hoy"),          QStringLiteral("📅 Agenda"),
                                  QStringLiteral("⚙️ Ajustes"), QStringLiteral("👻 Ocultar"),
                                  QStringLiteral("✖ Salir")};

void press(const screen_reader::Item& item) {
    desktop::run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(item.rect.center().x()),
                  QString::number(item.rect.center().y())});
    QTest::qWait(150);
    desktop::click(item.rect.center());
}

// The mascot, once the greeting has closed; a right click on it.
bool rightClickMascot() {
    QRect mascot;
    if (!desktop::waitFor([&] { return !(mascot = litArea()).isEmpty(); }))
        return false;
    desktop::run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(mascot.center().x()),
                  QString::number(mascot.center().y())});
    if (!desktop::waitFor(mascot_on_screen::companionTakesPointer))
        return false;
    desktop::click(mascot.center(), 3);
    return true;
}

QStringList shownMenuEntries() {
    QStringList entries;
    for (const auto& item : screen_reader::items())
        if (item.role == QStringLiteral("push button") && kMenuEntries.contains(item.name))
            entries.append(item.name);
    return entries;
}

// From the mascot to the "Hoy" panel: right click, then "📊 Hoy".
bool openToday() {
    if (!rightClickMascot())
        return false;
    const auto today = screen_reader::waitFor(QStringLiteral("📊 Hoy"));
    if (!today)
        return false;
    press(*today);
    return screen_reader::waitFor(QStringLiteral("💧 Bebí un vaso")).has_value();
}

TEST(Companion, GreetsOffersItsMenuAndCountsAGlassThatSurvivesARestart) {
    QTemporaryDir home;
    {
        Companion companion(home.path());
        companion.start();
        ASSERT_TRUE(companion.waitForMainWindow());
        const auto greeting = screen_reader::waitFor(QStringLiteral("¡Hola, Entrenador!"));
        ASSERT_TRUE(greeting) << "the greeting shows in a bubble";
        EXPECT_TRUE(screen_reader::waitForGone(QStringLiteral("¡Hola, Entrenador!")))
            << "and closes by itself";

        ASSERT_TRUE(rightClickMascot());
        EXPECT_TRUE(desktop::waitFor([] { return shownMenuEntries() == kMenuEntries; }))
            << "a right click opens the menu with its seven entries, in order: "
            << shownMenuEntries().join(u", ").toStdString();
        const auto today = screen_reader::find(QStringLiteral("📊 Hoy"));
        ASSERT_TRUE(today);
        press(*today);
        ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("0 / 8 vasos")));
        const auto drink = screen_reader::find(QStringLiteral("💧 Bebí un vaso"));
        ASSERT_TRUE(drink);
        press(*drink);
        // The glass is confirmed in a bubble, which closes the panel; the panel then counts it.
        EXPECT_TRUE(screen_reader::waitForGone(QStringLiteral("💧 Bebí un vaso")));
        ASSERT_TRUE(openToday());
        EXPECT_TRUE(screen_reader::waitFor(QStringLiteral("1 / 8 vasos")));

        desktop::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        EXPECT_TRUE(screen_reader::waitForGone(QStringLiteral("💧 Bebí un vaso")))
            << "Escape closes the panel";

        ASSERT_TRUE(rightClickMascot());
        const auto quit = screen_reader::waitFor(QStringLiteral("✖ Salir"));
        ASSERT_TRUE(quit);
        press(*quit);
        ASSERT_TRUE(companion.waitForExit()) << "\"✖ Salir\" ends the program";
        EXPECT_EQ(companion.exitCode(), 0);
    }
    Companion again(home.path());
    again.start();
    ASSERT_TRUE(again.waitForMainWindow());
    ASSERT_TRUE(openToday());
    EXPECT_TRUE(screen_reader::waitFor(QStringLiteral("1 / 8 vasos")))
        << "after a restart the glass still counts";
}

TEST(Companion, ClicksBesideTheMenuReachTheWindowBelow) {
    QTemporaryDir home;
    Companion companion(home.path());
    companion.start();
    ASSERT_TRUE(companion.waitForMainWindow());

    const QRect screen = desktop::screen();
    QProcess below;
    below.start(QStringLiteral("xev"),
                {QStringLiteral("-geometry"),
                 QStringLiteral("%1x%2+0+40").arg(screen.width()).arg(screen.height() - 40),
                 QStringLiteral("-event"), QStringLiteral("button")});
    ASSERT_TRUE(below.waitForStarted());
    ASSERT_TRUE(desktop::waitFor([] {
        for (const auto& w : desktop::windows())
            if (w.name == QStringLiteral("Event Tester") && desktop::isViewable(w.id))
                return true;
        return false;
    }));
    const auto clicksBelow = [&] {
        below.waitForReadyRead(200);
        return QString::fromUtf8(below.readAllStandardOutput()).count(u"ButtonPress event");
    };
    clicksBelow();

    ASSERT_TRUE(rightClickMascot());
    const auto salir = screen_reader::waitFor(QStringLiteral("✖ Salir"));
    ASSERT_TRUE(salir);
    EXPECT_EQ(clicksBelow(), 0) << "the right click on the mascot is the companion's";
    // Beside the menu, halfway up it, inside the companion's window.
    const auto focus = screen_reader::find(QStringLiteral("⏱️ Foco"));
    ASSERT_TRUE(focus);
    const QPoint beside(focus->rect.left() - 30, focus->rect.center().y());
    desktop::run(
        QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(beside.x()), QString::number(beside.y())});
    EXPECT_TRUE(desktop::waitFor([] { return !mascot_on_screen::companionTakesPointer(); }))
        << "beside the menu the pointer goes through";
    desktop::click(beside);
    EXPECT_TRUE(desktop::waitFor([&] { return clicksBelow() == 1; }))
        << "a click beside the menu reaches the window below";
    below.kill();
    below.waitForFinished();
}

// The companion's main window on screen; empty while it does not show.
QRect mainWindowRect() {
    for (const auto& w : desktop::windowsOfClass(QStringLiteral("chispin")))
        if (w.name == QStringLiteral("Chispín") && desktop::isViewable(w.id))
            return w.rect;
    return {};
}

TEST(Settings, TheMascotGrowsOnceTheSizeSliderIsLetGoAndKeepsItsSizeAfterARestart) {
    QTemporaryDir home;
    QSize grown;
    {
        Companion companion(home.path());
        companion.start();
        ASSERT_TRUE(companion.waitForMainWindow());
        ASSERT_TRUE(rightClickMascot());
        const auto settings = screen_reader::waitFor(QStringLiteral("⚙️ Ajustes"));
        ASSERT_TRUE(settings);
        press(*settings);
        const auto slider = screen_reader::waitFor(QStringLiteral("Tamaño de la mascota"));
        ASSERT_TRUE(slider);
        ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("Tamaño de la mascota: 100 %")));
        const QSize before = mainWindowRect().size();
        ASSERT_FALSE(before.isEmpty());

        // The handle stands a third of the way along at 100 %; 150 % is two thirds.
        const int handle = 10;
        const int span = slider->rect.width() - handle;
        const int y = slider->rect.center().y();
        const QPoint from(slider->rect.left() + handle / 2 + span / 3, y);
        const QPoint to(slider->rect.left() + handle / 2 + span * 2 / 3, y);
        const auto xdotool = [](QStringList args) {
            desktop::run(QStringLiteral("xdotool"), args);
        };
        xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(y)});
        ASSERT_TRUE(desktop::waitFor(mascot_on_screen::companionTakesPointer));
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int step = 1; step <= 8; ++step) {
            const QPoint at = from + (to - from) * step / 8;
            xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(y)});
            QTest::qWait(40);
        }
        EXPECT_TRUE(screen_reader::waitFor(QStringLiteral("Tamaño de la mascota: 150 %")))
            << "the label follows the hand";
        QTest::qWait(500);
        EXPECT_EQ(mainWindowRect().size(), before) << "the mascot waits for the release";
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        EXPECT_TRUE(desktop::waitFor([&] {
            grown = mainWindowRect().size();
            // Half a mascot of 128 pixels taller.
            return grown.height() >= before.height() + 60;
        })) << "the window grows around the bigger mascot: "
            << before.height() << " → " << grown.height();
        companion.kill();
    }
    Companion again(home.path());
    again.start();
    ASSERT_TRUE(again.waitForMainWindow());
    EXPECT_TRUE(desktop::waitFor([&] { return mainWindowRect().size() == grown; }))
        << "after a restart the mascot keeps its size";
}

}  // namespace
