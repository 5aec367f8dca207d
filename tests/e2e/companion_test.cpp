/*
 * Runs the real companion program on a desktop and works it as a person would, finding what shows
 * by its accessible name through the screen reader and acting with the mouse and keyboard. The
 * helpers walk from the mascot through its menu to a panel, waiting at each stage for a name that
 * proves the next one is there. Each test gives the program a temporary home of its own, so it
 * starts from fresh data or from a note written into the database beforehand. Tests about what is
 * kept end one run before starting another on the same home, so only what reached the disk can
 * carry over.
 */
#include "companion/database_schema.h"
#include "companion/day_key.h"
#include "companion/sqlite_connection.h"
#include "desktop.h"
#include "desktop_required.h"
#include "hand.h"
#include "mascot_on_screen.h"
#include "screen_reader.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Serves both as the filter in shownMenuEntries() and as the expected result, so the order here is
// the order the menu must show.
const QStringList kMenuEntries = {QStringLiteral("Foco"),    QStringLiteral("Notas"),
                                  QStringLiteral("Hoy"),     QStringLiteral("Agenda"),
                                  QStringLiteral("Ajustes"), QStringLiteral("Ocultar"),
                                  QStringLiteral("Salir")};

using hand::press;
using hand::rightClickMascot;

// Entries keep the screen reader's order and repeats are not dropped, so comparing the result with
// kMenuEntries also catches a swapped, missing or doubled entry.
QStringList shownMenuEntries() {
    QStringList entries;
    for (const auto& item : screen_reader::items())
        if (item.role == QStringLiteral("push button") && kMenuEntries.contains(item.name))
            entries.append(item.name);
    return entries;
}

// Text for failure messages. GoogleTest evaluates what is streamed after an assertion only when it
// fails, so this lists the screen as it stands once the wait has given up.
std::string shownNames() {
    QStringList names;
    for (const auto& item : screen_reader::items())
        names.append(item.role + u' ' + item.name);
    return names.join(u", ").toStdString();
}

// From the mascot to the "Hoy" panel: right click, then "Hoy".
::testing::AssertionResult openToday() {
    // The failed result is passed on as it is, so the test reports why the click failed and not
    // merely that the panel is missing.
    if (const auto clicked = rightClickMascot(); !clicked)
        return clicked;
    const auto today = screen_reader::waitFor(QStringLiteral("Hoy"));
    if (!today)
        return ::testing::AssertionFailure()
               << "no menu; the screen reader finds: " << shownNames();
    press(*today);
    // The panel is recognised by its button, because the name "Hoy" already belongs to the menu
    // entry just pressed.
    if (!screen_reader::waitFor(QStringLiteral("Bebí un vaso")))
        return ::testing::AssertionFailure()
               << "no \"Hoy\" panel; the screen reader finds: " << shownNames();
    return ::testing::AssertionSuccess();
}

// The greeting after a start has shown and closed by itself, leaving the mascot alone.
bool greetingClosed() {
    // Both waits are needed, in this order: waiting only for the greeting to be gone would succeed
    // at once if it had not appeared yet.
    return screen_reader::waitFor(QStringLiteral("¡Hola, Entrenador!")) &&
           screen_reader::waitForGone(QStringLiteral("¡Hola, Entrenador!"));
}

// From the mascot to the "Notas" panel, its notes read.
bool openNotes() {
    if (!rightClickMascot())
        return false;
    const auto notes = screen_reader::waitFor(QStringLiteral("Notas"));
    if (!notes)
        return false;
    press(*notes);
    return screen_reader::waitFor(QStringLiteral("Día anterior")).has_value();
}

// The text of the first reminder line showing, empty when none shows.
QString shownReminderLine() {
    // Only the prefix is matched and the whole line is returned, so a caller can go on to check
    // the day that follows it.
    for (const auto& item : screen_reader::items())
        if (item.name.startsWith(QStringLiteral("Recordatorio: ")))
            return item.name;
    return {};
}

// Escape comes first to close a panel that may still be open over the mascot. GoogleTest's fatal
// assertions need a function returning void, and a failure here leaves only this helper: the
// calling test carries on.
void quitFromMenu(Companion& companion) {
    hand::key(QStringLiteral("Escape"));
    ASSERT_TRUE(rightClickMascot());
    const auto quit = screen_reader::waitFor(QStringLiteral("Salir"));
    ASSERT_TRUE(quit);
    press(*quit);
    ASSERT_TRUE(companion.waitForExit());
}

TEST(Companion, GreetsOffersItsMenuAndCountsAGlassThatSurvivesARestart) {
    // Declared before any Companion, so it is destroyed after them and the folder outlives the
    // programs that use it.
    QTemporaryDir home;
    {
        // The inner scope ends this first Companion before the second one starts on the same home.
        Companion companion(home.path());
        companion.start();
        ASSERT_TRUE(companion.waitForMainWindow());
        const auto greeting = screen_reader::waitFor(QStringLiteral("¡Hola, Entrenador!"));
        ASSERT_TRUE(greeting) << "the greeting shows in a bubble";
        EXPECT_TRUE(screen_reader::waitForGone(QStringLiteral("¡Hola, Entrenador!")))
            << "and closes by itself";

        ASSERT_TRUE(rightClickMascot());
        // Polled as a whole list, since the entries need not all be visible to the screen reader
        // at the same instant.
        EXPECT_TRUE(desktop::waitFor([] { return shownMenuEntries() == kMenuEntries; }))
            << "a right click opens the menu with its seven entries, in order: "
            << shownMenuEntries().join(u", ").toStdString();
        const auto today = screen_reader::find(QStringLiteral("Hoy"));
        ASSERT_TRUE(today);
        press(*today);
        // A fresh home has to start at zero; without this check, the later "1 / 8 vasos" would not
        // prove that the press was counted.
        ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("0 / 8 vasos")));
        const auto drink = screen_reader::find(QStringLiteral("Bebí un vaso"));
        ASSERT_TRUE(drink);
        press(*drink);
        // The glass is confirmed in a bubble, which closes the panel; the panel then counts it.
        EXPECT_TRUE(screen_reader::waitForGone(QStringLiteral("Bebí un vaso")));
        ASSERT_TRUE(openToday());
        EXPECT_TRUE(screen_reader::waitFor(QStringLiteral("1 / 8 vasos")));

        hand::key(QStringLiteral("Escape"));
        EXPECT_TRUE(screen_reader::waitForGone(QStringLiteral("Bebí un vaso")))
            << "Escape closes the panel";

        ASSERT_TRUE(rightClickMascot());
        const auto quit = screen_reader::waitFor(QStringLiteral("Salir"));
        ASSERT_TRUE(quit);
        press(*quit);
        ASSERT_TRUE(companion.waitForExit()) << "\"Salir\" ends the program";
        EXPECT_EQ(companion.exitCode(), 0);
    }
    // The same home but a new process, so the count can only come from what the first run stored.
    Companion again(home.path());
    again.start();
    ASSERT_TRUE(again.waitForMainWindow());
    ASSERT_TRUE(greetingClosed());
    ASSERT_TRUE(openToday());
    EXPECT_TRUE(screen_reader::waitFor(QStringLiteral("1 / 8 vasos")))
        << "after a restart the glass still counts";
}

TEST(Companion, ClicksBesideTheMenuReachTheWindowBelow) {
    QTemporaryDir home;
    Companion companion(home.path());
    companion.start();
    ASSERT_TRUE(companion.waitForMainWindow());

    // It has to be on screen before the menu opens, so that it is there to receive the click that
    // passes through the companion.
    WindowBelow below;
    ASSERT_TRUE(below.waitUntilShown());

    ASSERT_TRUE(rightClickMascot());
    const auto salir = screen_reader::waitFor(QStringLiteral("Salir"));
    ASSERT_TRUE(salir) << "the menu opens; the screen reader finds: " << shownNames();
    // The counterpart of the last check: a click on the mascot itself must not fall through.
    EXPECT_EQ(below.newClicks(), 0) << "the right click on the mascot is the companion's";
    // Beside the menu, halfway up it, inside the companion's window.
    const auto focus = screen_reader::find(QStringLiteral("Foco"));
    ASSERT_TRUE(focus);
    // Thirty pixels left of "Foco", at its middle height: an entry whose left edge is at 400 and
    // whose centre is at y 300 gives (370, 300).
    const QPoint beside(focus->rect.left() - 30, focus->rect.center().y());
    // The pointer is moved there first and the click waits until the window below takes it;
    // clicking straight away could come before the companion has let go of that spot.
    desktop::run(
        QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(beside.x()), QString::number(beside.y())});
    EXPECT_TRUE(desktop::waitFor(WindowBelow::takesPointer))
        << "beside the menu the pointer goes through";
    desktop::click(beside);
    EXPECT_TRUE(desktop::waitFor([&] { return below.newClicks() == 1; }))
        << "a click beside the menu reaches the window below";
}

TEST(Notes, ANoteTypedWithAReminderInAnHourIsKeptAcrossARestart) {
    QTemporaryDir home;
    // The hour ahead falls today unless the test runs in the day's last hour.
    const QString day = QTime::currentTime().hour() < 23 ? QStringLiteral("Recordatorio: hoy ")
                                                         : QStringLiteral("Recordatorio: mañana ");
    {
        Companion companion(home.path());
        companion.start();
        ASSERT_TRUE(companion.waitForMainWindow());
        ASSERT_TRUE(greetingClosed());
        ASSERT_TRUE(openNotes());
        EXPECT_TRUE(screen_reader::find(QStringLiteral("Sin notas.")));
        // The field has the keyboard as soon as the panel opens.
        desktop::run(QStringLiteral("xdotool"),
                     {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                      QStringLiteral("Comprar pan")});
        hand::key(QStringLiteral("Return"));
        ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("Comprar pan")));
        EXPECT_TRUE(screen_reader::waitForGone(QStringLiteral("Sin notas.")));

        // The button's name carries the note's text, so this picks the reminder button of the note
        // just typed.
        const auto remind = screen_reader::find(QStringLiteral("Recordarme: Comprar pan"));
        ASSERT_TRUE(remind);
        press(*remind);
        const auto inAnHour = screen_reader::waitFor(QStringLiteral("En 1 h"));
        ASSERT_TRUE(inAnHour);
        press(*inAnHour);
        // The expected day was chosen before the start: at 14:20 the line must begin with
        // "Recordatorio: hoy ", at 23:10 with "Recordatorio: mañana ".
        EXPECT_TRUE(desktop::waitFor([&] { return shownReminderLine().startsWith(day); }))
            << "the note's reminder line: " << shownReminderLine().toStdString();
        EXPECT_TRUE(screen_reader::waitForGone(QStringLiteral("En 1 h"))) << "the editor closes";
        quitFromMenu(companion);
    }
    Companion again(home.path());
    again.start();
    ASSERT_TRUE(again.waitForMainWindow());
    ASSERT_TRUE(greetingClosed());
    ASSERT_TRUE(openNotes());
    EXPECT_TRUE(screen_reader::waitFor(QStringLiteral("Comprar pan")));
    EXPECT_TRUE(desktop::waitFor([&] { return shownReminderLine().startsWith(day); }))
        << "after a restart the note keeps its reminder: " << shownReminderLine().toStdString();
}

// A backup tool holds the database from before the start until the companion has said that it
// cannot save: the person is told, the reminder that came due meanwhile shows once the file is
// free, and the companion says that its data is saved again.
TEST(Notes, AReminderDueWhileAnotherProgramHoldsTheDatabaseShowsOnceItIsFree) {
    QTemporaryDir home;
    // Must be the file the companion opens under this home, otherwise neither the prepared note
    // nor the lock would concern it.
    const QString path = home.path() + QStringLiteral("/data/chispin/asistente.db");
    {
        // The scope closes this connection before the backup asks for the exclusive lock. Opening
        // through openCompanionDatabase() provides the notes table that the insert needs.
        SqliteConnection setup;
        ASSERT_FALSE(openCompanionDatabase(setup, path).isError());
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Times are in milliseconds since the epoch, so the reminder falls due 8 seconds after
        // this insert, wherever the companion's start has got to by then.
        const auto added = setup.execute(
            QStringLiteral("INSERT INTO notes (day, text, tag, created_at, remind_at) "
                           "VALUES ($1, $2, $3, $4, $5)"),
            {dayKey(now), QStringLiteral("Regar las plantas"), QStringLiteral("personal"), now,
             now + 8'000});
        ASSERT_FALSE(added.isError()) << added.error().toStdString();
    }
    SqliteConnection backup;
    ASSERT_FALSE(backup.open(path).isError());
    // SQLite lets no other connection write until this transaction ends. It begins before the
    // companion starts, so the program meets a busy file from its first attempt.
    ASSERT_FALSE(backup.execute(QStringLiteral("BEGIN EXCLUSIVE")).isError());

    Companion companion(home.path());
    companion.start();
    ASSERT_TRUE(companion.waitForMainWindow());
    EXPECT_TRUE(screen_reader::waitFor(
        QStringLiteral("No puedo guardar tus datos ahora (XP y notas). Lo intentaré de nuevo.")));
    // Nothing was written, so the commit only frees the file. It must come after the warning has
    // been seen, or the companion might never notice the lock.
    ASSERT_FALSE(backup.execute(QStringLiteral("COMMIT")).isError());
    backup.close();

    ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("No olvides: Regar las plantas")))
        << "the screen reader finds: " << shownNames();
    // The reminder is answered first and the message about saving is awaited after it.
    const auto ok = screen_reader::find(QStringLiteral("Ok"));
    ASSERT_TRUE(ok);
    press(*ok);
    EXPECT_TRUE(screen_reader::waitFor(QStringLiteral("Tus datos vuelven a guardarse ✓")))
        << "the screen reader finds: " << shownNames();
}

// A laptop's sleep as the program sees it, played by libfaketime: the wall clock jumps twelve
// minutes ahead, the steady clock runs on, and no system signal tells of it. The reminder due five
// minutes after the start was waiting on the steady clock; the program's own minute check sees the
// jump and shows it.
TEST(Notes, AReminderPassedInASleepNobodyAnnouncedShowsWithinAMinuteOfTheJump) {
    const QString preload = QStringLiteral(CHISPIN_LIBFAKETIME);
    // Checked up front because the dynamic loader merely warns about a preload it cannot find and
    // runs the program anyway, on the real clock.
    if (!QFileInfo::exists(preload))
        SKIP_WITHOUT_DESKTOP("no libfaketime: is the package faketime installed?");
    QTemporaryDir home;
    const QString offset = home.filePath(QStringLiteral("faketime"));
    // Opening with WriteOnly empties the file, so the new offset replaces the old one. The file is
    // closed when the lambda returns, which puts the text on disk for the companion to read.
    const auto writeOffset = [&offset](const QByteArray& seconds) {
        QFile file(offset);
        return file.open(QIODevice::WriteOnly) && file.write(seconds + '\n') > 0;
    };
    // The file has to exist before the start; a zero offset lets the companion begin on the same
    // time as this test, whose clock dates the note below.
    ASSERT_TRUE(writeOffset("+0"));
    {
        SqliteConnection setup;
        ASSERT_FALSE(
            openCompanionDatabase(setup, home.path() + QStringLiteral("/data/chispin/asistente.db"))
                .isError());
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const auto added = setup.execute(
            QStringLiteral("INSERT INTO notes (day, text, tag, created_at, remind_at) "
                           "VALUES ($1, $2, $3, $4, $5)"),
            {dayKey(now), QStringLiteral("Sacar la basura"), QStringLiteral("personal"), now,
             now + 5 * 60'000});
        ASSERT_FALSE(added.isError()) << added.error().toStdString();
    }
    Companion companion(home.path());
    // setProcessEnvironment() replaces the whole environment, so the additions start from the one
    // that ties the companion to this home. It takes effect only if set before start().
    QProcessEnvironment env = Companion::environment(home.path());
    env.insert(QStringLiteral("LD_PRELOAD"), preload);
    env.insert(QStringLiteral("FAKETIME_TIMESTAMP_FILE"), offset);
    // Leaves the monotonic clock real, so a timer already running on it does not notice the jump.
    env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    // libfaketime then rereads the offset about every second; with a longer cache the jump would
    // reach the program late and eat into the wait below.
    env.insert(QStringLiteral("FAKETIME_CACHE_DURATION"), QStringLiteral("1"));
    companion.process().setProcessEnvironment(env);
    companion.start();
    ASSERT_TRUE(companion.waitForMainWindow());
    ASSERT_TRUE(greetingClosed());
    // Without this check, a reminder shown too early would pass for one brought up by the jump.
    EXPECT_FALSE(screen_reader::find(QStringLiteral("No olvides: Sacar la basura")));

    // 720 seconds are twelve minutes, well past the five after which the reminder falls due.
    ASSERT_TRUE(writeOffset("+720"));
    QElapsedTimer sinceJump;
    sinceJump.start();
    // A minute for the check, and the patience of a loaded machine for the rest.
    ASSERT_TRUE(desktop::waitFor(
        [] {
            return screen_reader::find(QStringLiteral("No olvides: Sacar la basura")).has_value();
        },
        60'000 + kPatienceMs))
        << "the screen reader finds: " << shownNames();
    // For the log only; the limit itself is the timeout of the wait above.
    std::cout << "[ reminder on screen " << sinceJump.elapsed() << " ms after the jump ]\n";
}

// The companion's main window's size on screen; empty while it does not show.
QSize mainWindowSize() {
    // A default QSize is -1 by -1, so while the window is missing a wait for a greater height
    // keeps polling instead of passing.
    const auto window = desktop::companionMainWindow();
    return window ? window->rect.size() : QSize();
}

TEST(Settings, TheMascotGrowsOnceTheSizeSliderIsLetGoAndKeepsItsSizeAfterARestart) {
    QTemporaryDir home;
    // Lives outside the first run so that the second can be compared with it.
    QSize grown;
    {
        Companion companion(home.path());
        companion.start();
        ASSERT_TRUE(companion.waitForMainWindow());
        ASSERT_TRUE(rightClickMascot());
        const auto settings = screen_reader::waitFor(QStringLiteral("Ajustes"));
        ASSERT_TRUE(settings);
        press(*settings);
        const auto slider = screen_reader::waitFor(QStringLiteral("Tamaño de la mascota"));
        ASSERT_TRUE(slider);
        ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("Tamaño de la mascota: 100 %")));
        // Measured with the settings panel already open, so opening it cannot be mistaken for the
        // mascot growing.
        const QSize before = mainWindowSize();
        ASSERT_FALSE(before.isEmpty());

        // The handle stands a third of the way along at 100 %; 150 % is two thirds.
        const int handle = 10;
        // The handle's centre travels the slider's width less one handle, starting half a handle
        // in. With left edge 100 and width 220 the span is 210, so 100 % lies at 100 + 5 + 70 =
        // 175 and 150 % at 100 + 5 + 140 = 245.
        const int span = slider->rect.width() - handle;
        const int y = slider->rect.center().y();
        const QPoint from(slider->rect.left() + handle / 2 + span / 3, y);
        const QPoint to(slider->rect.left() + handle / 2 + span * 2 / 3, y);
        const auto xdotool = [](QStringList args) {
            desktop::run(QStringLiteral("xdotool"), args);
        };
        xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(y)});
        // The companion lets the pointer through in places, so the button goes down only once the
        // window is known to take it.
        ASSERT_TRUE(desktop::waitFor(mascot_on_screen::companionTakesPointer));
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        // Eight small moves make a drag rather than a single leap. Multiplying before dividing
        // makes the eighth land exactly on the target, and the pauses let the program handle each
        // move.
        for (int step = 1; step <= 8; ++step) {
            const QPoint at = from + (to - from) * step / 8;
            xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(y)});
            QTest::qWait(40);
        }
        EXPECT_TRUE(screen_reader::waitFor(QStringLiteral("Tamaño de la mascota: 150 %")))
            << "the label follows the hand";
        // A check that nothing happened needs time in which it could have; without the pause it
        // would pass before a premature resize could show.
        QTest::qWait(500);
        EXPECT_EQ(mainWindowSize(), before) << "the mascot waits for the release";
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        EXPECT_TRUE(desktop::waitFor([&] {
            // Assigned on each poll, so it ends up holding the size that passed. From 100 % to 150
            // % a 128 pixel mascot gains 64, and asking for 60 leaves four to spare.
            grown = mainWindowSize();
            // Half a mascot of 128 pixels taller.
            return grown.height() >= before.height() + 60;
        })) << "the window grows around the bigger mascot: "
            << before.height() << " → " << grown.height();
        // Killed rather than quit, so the size survives only if it was stored while the program
        // ran, not on the way out.
        companion.kill();
    }
    Companion again(home.path());
    again.start();
    ASSERT_TRUE(again.waitForMainWindow());
    // Exact equality with the first run's size, polled because the window may reach it only some
    // time after it appears.
    EXPECT_TRUE(desktop::waitFor([&] { return mainWindowSize() == grown; }))
        << "after a restart the mascot keeps its size";
}

}  // namespace
