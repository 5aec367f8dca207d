#include "screen_reader.h"
#include "desktop.h"
#include "hand.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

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
        ASSERT_TRUE(hand::openFromMenu(QStringLiteral("Ajustes")));
        ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("Tamaño de la mascota")));
        ASSERT_TRUE(hand::pressInPanel(QStringLiteral("Aviso de agua")));
        const auto drank = screen_reader::waitFor(QStringLiteral("Ya bebí"));
        ASSERT_TRUE(drank) << "the companion is " << (running(companion) ? "running" : "gone");
        hand::press(*drank);
        ASSERT_TRUE(screen_reader::waitForGone(QStringLiteral("Ya bebí")));
        // The confirmation closes by itself, leaving the mascot alone for the menu.
        for (const QString& entry :
             {QStringLiteral("Foco"), QStringLiteral("Notas"), QStringLiteral("Hoy"),
              QStringLiteral("Agenda"), QStringLiteral("Ajustes")})
            ASSERT_TRUE(openAndClose(entry))
                << "the companion is " << (running(companion) ? "running" : "gone");
        ASSERT_TRUE(running(companion));
    }

    hand::key(QStringLiteral("Escape"));
    ASSERT_TRUE(hand::openFromMenu(QStringLiteral("Salir")));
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
        ASSERT_TRUE(hand::openFromMenu(QStringLiteral("Ajustes")));
        ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("Aviso de agua")));
        ASSERT_TRUE(screen_reader::act(QStringLiteral("Press"), QStringLiteral("Aviso de agua")));
        ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("Ya bebí")))
            << "the companion is " << (running(companion) ? "running" : "gone");
        ASSERT_TRUE(screen_reader::act(QStringLiteral("Press"), QStringLiteral("Ya bebí")));
        ASSERT_TRUE(screen_reader::waitForGone(QStringLiteral("Ya bebí")))
            << "the companion is " << (running(companion) ? "running" : "gone");
        ASSERT_TRUE(running(companion));
    }

    ASSERT_TRUE(hand::openFromMenu(QStringLiteral("Salir")));
    ASSERT_TRUE(companion.waitForExit());
    EXPECT_EQ(companion.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(companion.exitCode(), 0);
}

using RoleAndName = std::pair<QString, QString>;

// What a screen reader finds showing, as role and name.
QList<RoleAndName> shownRoles() {
    QList<RoleAndName> found;
    for (const auto& item : screen_reader::items())
        found.append({item.role, item.name});
    return found;
}

// Each view as a screen reader decides what to say of it: by role and name. The window is the
// one frame, named Chispín; no bubble or panel passes for a window, and no name carries an emoji.
TEST(ScreenReader, EveryViewReadsWithRolesThatSayWhatItIsAndNamesWithoutEmoji) {
    QTemporaryDir home;
    Companion companion(home.path());
    companion.start();
    ASSERT_TRUE(companion.waitForMainWindow());
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
    struct View {
        const char* opened;  // the menu entry, none for the greeting or the menu itself
        QList<RoleAndName> expected;
    };
    const QList<View> views{
        {nullptr, {{s("notification"), s("¡Hola, Entrenador!")}}},
        {"",
         {{s("progress bar"), s("Chispín")},
          {s("push button"), s("Foco")},
          {s("push button"), s("Ajustes")},
          {s("push button"), s("Salir")}}},
        {"Foco",
         {{s("panel"), s("Foco")},
          {s("heading"), s("Foco")},
          {s("push button"), s("Volver")},
          {s("push button"), s("20 min +20 XP")}}},
        {"Notas",
         {{s("panel"), s("Notas")},
          {s("text"), s("Nueva nota")},
          {s("combo box"), s("Trabajo")},
          {s("radio button"), s("Todas")},
          {s("radio button"), s("Estudio")}}},
        {"Hoy",
         {{s("panel"), s("Hoy")},
          {s("progress bar"), s("Chispín")},
          {s("label"), s("Agua")},
          {s("label"), s("0 / 8 vasos")},
          {s("push button"), s("Bebí un vaso")}}},
        {"Agenda", {{s("panel"), s("Agenda")}, {s("push button"), s("Volver")}}},
        {"Ajustes",
         {{s("panel"), s("Ajustes")},
          {s("slider"), s("Tamaño de la mascota")},
          {s("check box"), s("Siempre encima de otras ventanas")}}},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.opened ? view.opened : "the greeting");
        if (view.opened != nullptr) {
            hand::key(QStringLiteral("Escape"));
            ASSERT_TRUE(screen_reader::waitForGone(QStringLiteral("Volver")));
            ASSERT_TRUE(QString::fromUtf8(view.opened).isEmpty()
                            ? hand::rightClickMascot()
                            : hand::openFromMenu(QString::fromUtf8(view.opened)));
        }
        ASSERT_TRUE(screen_reader::waitFor(view.expected.constLast().second));
        const QList<RoleAndName> shown = shownRoles();
        for (const RoleAndName& wanted : view.expected)
            EXPECT_TRUE(shown.contains(wanted))
                << wanted.first.toStdString() << " " << wanted.second.toStdString();
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                                [](const RoleAndName& r) { return r.first == u"frame"; }),
                  1);
        EXPECT_TRUE(shown.contains(RoleAndName{s("frame"), s("Chispín")}));
        for (const RoleAndName& item : shown) {
            EXPECT_FALSE(item.second.contains(QChar(0xFE0F))) << item.second.toStdString();
        }
        if (view.opened == nullptr) {
            ASSERT_TRUE(screen_reader::waitForGone(QStringLiteral("¡Hola, Entrenador!")));
        }
    }
}

// A running block's pill reads with its countdown. Readers hear it change once a minute, so the
// name is the time as it stood when the pill showed, in the block's first minute.
TEST(ScreenReader, TheFocusPillReadsWithItsCountdown) {
    QTemporaryDir home;
    Companion companion(home.path());
    companion.start();
    ASSERT_TRUE(companion.waitForMainWindow());
    ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("¡Hola, Entrenador!")));
    ASSERT_TRUE(screen_reader::waitForGone(QStringLiteral("¡Hola, Entrenador!")));
    ASSERT_TRUE(hand::openFromMenu(QStringLiteral("Foco")));
    ASSERT_TRUE(hand::pressInPanel(QStringLiteral("5 min +5 XP")));

    const QRegularExpression countdown(QStringLiteral("^[45]:[0-5][0-9]$"));
    const auto pill = [&countdown]() -> std::optional<screen_reader::Item> {
        for (const auto& item : screen_reader::items())
            if (item.role == u"push button" && countdown.match(item.name).hasMatch())
                return item;
        return std::nullopt;
    };
    ASSERT_TRUE(desktop::waitFor([&pill] { return pill().has_value(); }))
        << "no pill among what reads";
    EXPECT_FALSE(pill()->rect.isEmpty());
}

}  // namespace
