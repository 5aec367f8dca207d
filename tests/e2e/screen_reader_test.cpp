#include "desktop.h"
#include "hand.h"
#include "screen_reader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool running(Companion& companion) {
    return companion.process().state() == QProcess::Running;
}

// Opens `entry` from the menu and closes its panel again with Escape.
::testing::AssertionResult openAndClose(const QString& entry) {
    if (auto opened = hand::openFromMenu(entry); !opened)
        return opened;
    if (!screen_reader::waitFor(QStringLiteral("Volver")))
        return ::testing::AssertionFailure() << "no panel from " << entry.toStdString();
    hand::key(QStringLiteral("Escape"));
    if (!screen_reader::waitForGone(QStringLiteral("Volver")))
        return ::testing::AssertionFailure() << "Escape left the panel open";
    return ::testing::AssertionSuccess();
}

// A screen reader walks the whole tree all the time; the companion must bear it while panels open
// and close and bubbles take a panel's place.
TEST(ScreenReader, TheCompanionBearsAReaderWhilePanelsAndBubblesComeAndGo) {
    QTemporaryDir home;
    Companion companion(home.path());
    companion.start();
    ASSERT_TRUE(companion.waitForMainWindow());
    ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("¡Hola, Entrenador!")));
    ASSERT_TRUE(screen_reader::waitForGone(QStringLiteral("¡Hola, Entrenador!")));

    screen_reader::KeepReading reader;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // The water reminder closes the settings panel; answering it brings a bubble of its own.
        ASSERT_TRUE(hand::openFromMenu(QStringLiteral("⚙️ Ajustes")));
        ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("Tamaño de la mascota")));
        ASSERT_TRUE(hand::pressInPanel(QStringLiteral("Aviso de agua")));
        const auto drank = screen_reader::waitFor(QStringLiteral("Ya bebí"));
        ASSERT_TRUE(drank) << "the companion is " << (running(companion) ? "running" : "gone");
        hand::press(*drank);
        ASSERT_TRUE(screen_reader::waitForGone(QStringLiteral("Ya bebí")));
        // The confirmation closes by itself, leaving the mascot alone for the menu.
        for (const QString& entry : {QStringLiteral("⏱️ Foco"), QStringLiteral("📝 Notas"),
                                    QStringLiteral("📊 Hoy"), QStringLiteral("📅 Agenda"),
                                    QStringLiteral("⚙️ Ajustes")})
            ASSERT_TRUE(openAndClose(entry)) << "the companion is "
                                             << (running(companion) ? "running" : "gone");
        ASSERT_TRUE(running(companion));
    }

    hand::key(QStringLiteral("Escape"));
    ASSERT_TRUE(hand::openFromMenu(QStringLiteral("✖ Salir")));
    ASSERT_TRUE(companion.waitForExit());
    EXPECT_EQ(companion.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(companion.exitCode(), 0);
}

// A reader that comes afresh to every walk, from the desktop's root, asks for each object anew:
// the window list, and the objects of a panel a bubble is replacing too. It is there before the
// companion starts, as a screen reader is.
TEST(ScreenReader, TheCompanionBearsAFreshReaderForEveryWalkWhileBubblesReplacePanels) {
    QTemporaryDir home;
    screen_reader::KeepReading reader(screen_reader::KeepReading::Client::FreshEachWalk);
    Companion companion(home.path());
    companion.start();
    ASSERT_TRUE(companion.waitForMainWindow());
    ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("¡Hola, Entrenador!")));
    ASSERT_TRUE(screen_reader::waitForGone(QStringLiteral("¡Hola, Entrenador!")));

    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(hand::openFromMenu(QStringLiteral("⚙️ Ajustes")));
        ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("Aviso de agua")));
        ASSERT_TRUE(screen_reader::act(QStringLiteral("Press"), QStringLiteral("Aviso de agua")));
        ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("Ya bebí")))
            << "the companion is " << (running(companion) ? "running" : "gone");
        ASSERT_TRUE(screen_reader::act(QStringLiteral("Press"), QStringLiteral("Ya bebí")));
        ASSERT_TRUE(screen_reader::waitForGone(QStringLiteral("Ya bebí")))
            << "the companion is " << (running(companion) ? "running" : "gone");
        ASSERT_TRUE(running(companion));
    }

    ASSERT_TRUE(hand::openFromMenu(QStringLiteral("✖ Salir")));
    ASSERT_TRUE(companion.waitForExit());
    EXPECT_EQ(companion.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(companion.exitCode(), 0);
}

}  // namespace
