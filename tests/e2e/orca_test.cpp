#include "desktop.h"
#include "hand.h"
#include "orca_listener.h"
#include "screen_reader.h"

#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include <gtest/gtest.h>

namespace {

// What Orca said since the last mark, for a failure's message.
std::string saidText(const OrcaListener& orca) {
    return orca.saidSinceMark().join(QStringLiteral(" | ")).toStdString();
}

// Presses `key` until Orca says `words`, at most `times` times; whether it did.
bool keyUntilSaid(OrcaListener& orca, const QString& key, const QString& words, int times) {
    for (int i = 0; i < times; ++i) {
        orca.mark();
        hand::key(key);
        // Orca echoes the key first, then speaks what took the focus.
        if (!orca.waitForSaid(key == QStringLiteral("Tab") ? QStringLiteral("tab") : key))
            return false;
        if (orca.waitForSaid(words))
            return true;
    }
    return false;
}

// A blind person with Orca, by keyboard. Orca used to say nothing of any control or bubble: the
// bubbles reached it as inactive windows.
class OrcaSpeaks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_orca.start());
        m_companion.start();
        ASSERT_TRUE(m_companion.waitForMainWindow());
    }

    // What a person heard, in the test's log.
    void TearDown() override {
        for (const QString& line : m_orca.allSaid())
            std::printf("Orca: %s\n", qPrintable(line));
    }

    // Every step's words, asserted; what Orca said is in the message when it did not.
    ::testing::AssertionResult says(const QString& words) {
        if (m_orca.waitForSaid(words))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "Orca did not say \"" << words.toStdString()
                                             << "\"; it said: " << saidText(m_orca);
    }

    OrcaListener m_orca;
    QTemporaryDir m_home;
    Companion m_companion{m_home.path()};
};

TEST_F(OrcaSpeaks, TheGreetingTheMenuAndAjustesAsTheyAreReachedByKeyboard) {
    // The window does not take the focus when it appears: the greeting is announced all the same.
    EXPECT_TRUE(says(QStringLiteral("notificación ¡Hola, Entrenador!")));
    ASSERT_TRUE(screen_reader::waitForGone(QStringLiteral("¡Hola, Entrenador!")));

    m_orca.mark();
    ASSERT_TRUE(hand::rightClickMascot());
    EXPECT_TRUE(says(QStringLiteral("Chispín marco")));
    EXPECT_TRUE(says(QStringLiteral("Foco botón de pulsación")))
        << "the menu opens on its first entry";
    for (const char* entry : {"Notas", "Hoy", "Agenda", "Ajustes"})
        EXPECT_TRUE(keyUntilSaid(m_orca, QStringLiteral("Tab"),
                                 QString::fromUtf8(entry) + QStringLiteral(" botón"), 1))
            << entry << "; Orca said: " << saidText(m_orca);
    m_orca.mark();
    hand::key(QStringLiteral("Return"));
    EXPECT_TRUE(says(QStringLiteral("Ajustes panel")));
    EXPECT_TRUE(says(QStringLiteral("Volver botón de pulsación")));
    EXPECT_TRUE(
        keyUntilSaid(m_orca, QStringLiteral("Tab"), QStringLiteral("Tamaño de la mascota"), 1))
        << saidText(m_orca);
    EXPECT_TRUE(
        keyUntilSaid(m_orca, QStringLiteral("Tab"),
                     QStringLiteral("Siempre encima de otras ventanas casilla de verificación"), 1))
        << saidText(m_orca);
    // No decorative emoji reaches the reader, which would read them as words.
    for (const QString& line : m_orca.saidSinceMark())
        EXPECT_FALSE(line.contains(QChar(0xFE0F))) << line.toStdString();

    // Escape closes the panel; a space then changes nothing the person cannot see.
    hand::key(QStringLiteral("Escape"));
    ASSERT_TRUE(screen_reader::waitForGone(QStringLiteral("Volver")));
    hand::key(QStringLiteral("space"));
    ASSERT_TRUE(hand::rightClickMascot());
    ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("Salir")));
    EXPECT_FALSE(m_companion.settingsText().contains(R"("alwaysOnTop": "false")"));
}

TEST_F(OrcaSpeaks, ABubbleIsAnsweredAndANoteAddedAndDeleted) {
    ASSERT_TRUE(says(QStringLiteral("notificación ¡Hola, Entrenador!")));
    ASSERT_TRUE(screen_reader::waitForGone(QStringLiteral("¡Hola, Entrenador!")));

    // The water reminder, asked for in "Ajustes": its text is announced, its first answer focused.
    ASSERT_TRUE(hand::openFromMenu(QStringLiteral("Ajustes")));
    ASSERT_TRUE(hand::pressInPanel(QStringLiteral("Aviso de agua")));
    m_orca.mark();
    EXPECT_TRUE(says(QStringLiteral("notificación")));
    EXPECT_TRUE(says(QStringLiteral("Ya bebí botón de pulsación")));
    m_orca.mark();
    hand::key(QStringLiteral("Return"));
    EXPECT_TRUE(says(QStringLiteral("notificación"))) << "the confirmation is announced too";
    // It closes by itself, leaving the mascot alone for the menu.
    const QString kNotice = QStringLiteral("notificación ");
    for (const QString& line : m_orca.saidSinceMark()) {
        if (!line.startsWith(kNotice))
            continue;
        // Orca may end what it says with a full stop of its own.
        const QString text = line.mid(kNotice.size());
        ASSERT_TRUE(screen_reader::waitForGone(text) &&
                    (!text.endsWith(u'.') || screen_reader::waitForGone(text.chopped(1))))
            << line.toStdString();
    }

    // A note, added and deleted from the keyboard.
    ASSERT_TRUE(hand::rightClickMascot());
    ASSERT_TRUE(says(QStringLiteral("Foco botón")));
    m_orca.mark();
    ASSERT_TRUE(keyUntilSaid(m_orca, QStringLiteral("Tab"), QStringLiteral("Notas botón"), 1));
    hand::key(QStringLiteral("Return"));
    EXPECT_TRUE(says(QStringLiteral("Notas panel")));
    EXPECT_TRUE(says(QStringLiteral("Nueva nota")));
    hand::type(QStringLiteral("Llamar a Ana"));
    hand::key(QStringLiteral("Return"));
    ASSERT_TRUE(screen_reader::waitFor(QStringLiteral("Borrar: Llamar a Ana")));
    EXPECT_TRUE(keyUntilSaid(m_orca, QStringLiteral("Tab"), QStringLiteral("Etiqueta"), 1))
        << "the tag box is read by its label: " << saidText(m_orca);
    EXPECT_TRUE(keyUntilSaid(m_orca, QStringLiteral("Tab"), QStringLiteral("Todas"), 1));
    EXPECT_TRUE(says(QStringLiteral("botón de radio"))) << "the filters are one choice of several";
    EXPECT_TRUE(keyUntilSaid(m_orca, QStringLiteral("Tab"),
                             QStringLiteral("Borrar: Llamar a Ana botón de pulsación"), 8))
        << saidText(m_orca);
    m_orca.mark();
    hand::key(QStringLiteral("Return"));
    EXPECT_TRUE(says(QStringLiteral("Nota borrada.")));
    EXPECT_TRUE(says(QStringLiteral("Deshacer botón de pulsación")));
    ASSERT_TRUE(screen_reader::waitForGone(QStringLiteral("Nota borrada.")));
    EXPECT_FALSE(screen_reader::find(QStringLiteral("Borrar: Llamar a Ana")));
}

// The keyboard's ways in, each named in the tray and the README: the desktop-wide shortcut, the
// tray's entry and a second start each open the menu with the keyboard on its first entry. When
// another program holds the shortcut, the person is told, in a bubble a reader announces.
TEST_F(OrcaSpeaks, TheShortcutTheTrayAndASecondStartOpenTheMenuAndAClashIsTold) {
    m_companion.kill();
    QTemporaryDir home;
    {
        Companion companion(home.path());
        companion.allowShortcut();
        companion.start();
        ASSERT_TRUE(companion.waitForMainWindow());
        ASSERT_TRUE(says(QStringLiteral("notificación ¡Hola, Entrenador!")));
        ASSERT_TRUE(screen_reader::waitForGone(QStringLiteral("¡Hola, Entrenador!")));

        m_orca.mark();
        hand::key(QStringLiteral("ctrl+alt+space"));
        EXPECT_TRUE(says(QStringLiteral("Foco botón de pulsación")));
        hand::key(QStringLiteral("Escape"));
        ASSERT_TRUE(screen_reader::waitForGone(QStringLiteral("Salir")));

        const auto icon = companion.waitForTrayIcon();
        ASSERT_TRUE(icon);
        // The tray's menu takes the keyboard as it opens; its first entry is the way in.
        desktop::click(icon->rect.center(), 3);
        ASSERT_TRUE(desktop::waitFor([] {
            const auto under = desktop::windowUnderPointer();
            return under && under->className.compare(u"chispin", Qt::CaseInsensitive) == 0;
        }));
        m_orca.mark();
        hand::key(QStringLiteral("Down"));
        EXPECT_TRUE(says(QStringLiteral("Abrir el menú de Chispín")));
        hand::key(QStringLiteral("Return"));
        EXPECT_TRUE(says(QStringLiteral("Foco botón de pulsación")));
        hand::key(QStringLiteral("Escape"));
        ASSERT_TRUE(screen_reader::waitForGone(QStringLiteral("Salir")));

        m_orca.mark();
        Companion second(home.path());
        second.start();
        EXPECT_TRUE(second.waitForExit());
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(says(QStringLiteral("Foco botón de pulsación")));
    }

    QProcess holder;
    // Grabs Ctrl+Alt+Space on the root window, as another program's shortcut does, and says so.
    holder.start(
        QStringLiteral("perl"),
        {QStringLiteral("-MX11::Protocol"), QStringLiteral("-e"),
         QStringLiteral(
             "$x = X11::Protocol->new; my $min = $x->{min_keycode};"
             "my @map = $x->GetKeyboardMapping($min, $x->{max_keycode} - $min + 1);"
             "my ($code) = grep { grep { $_ == 0x20 } @{$map[$_]} } 0 .. $#map;"
             "$x->GrabKey($code + $min, 4 | 8, $x->root, 0, 'Asynchronous', 'Asynchronous');"
             "$x->GetInputFocus; $| = 1; print \"held\\n\"; sleep 600;")});
    ASSERT_TRUE(holder.waitForReadyRead(kPatienceMs))
        << holder.readAllStandardError().toStdString();
    QTemporaryDir otherHome;
    Companion companion(otherHome.path());
    companion.allowShortcut();
    m_orca.mark();
    companion.start();
    ASSERT_TRUE(companion.waitForMainWindow());
    EXPECT_TRUE(says(QStringLiteral("Otro programa ya usa Ctrl+Alt+Espacio")));
    holder.kill();
    holder.waitForFinished();
}

}  // namespace
