#include "desktop.h"
#include "screen_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using desktop::property;

// Opens the tray menu with a right click; the menu's window once it shows.
std::optional<desktop::Window> openTrayMenu(const desktop::Window& tray,
                                            const QString& mainWindow) {
    desktop::click(tray.rect.center(), 3);
    std::optional<desktop::Window> menu;
    desktop::waitFor([&] {
        for (const auto& w : desktop::windowsOfClass(QStringLiteral("chispin")))
            if (w.id != mainWindow && w.rect.height() > 40 && w.rect.height() < 200 &&
                desktop::stillShows(w.id))
                menu = w;
        return menu.has_value();
    });
    return menu;
}

TEST(CompanionWindow, IsTitledFramelessOnTopAndOffTheTaskbar) {
    QTemporaryDir home;
    Companion companion(home.path());
    companion.start();
    const auto window = companion.waitForMainWindow();
    ASSERT_TRUE(window.has_value()) << "the main window appears";

    EXPECT_EQ(property(*window, QStringLiteral("_NET_WM_NAME")),
              QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Chispín\""));
    const QString state = property(*window, QStringLiteral("_NET_WM_STATE"));
    EXPECT_TRUE(state.contains(u"_NET_WM_STATE_SKIP_TASKBAR")) << state.toStdString();
    EXPECT_TRUE(state.contains(u"_NET_WM_STATE_ABOVE")) << state.toStdString();
    // Motif hints: the decorations field is set and says none.
    const QString motif = property(*window, QStringLiteral("_MOTIF_WM_HINTS"));
    EXPECT_TRUE(motif.endsWith(u"= 0x2, 0x1, 0x0, 0x0, 0x0")) << motif.toStdString();
    // The window manager drew no frame around it.
    EXPECT_TRUE(property(*window, QStringLiteral("_NET_FRAME_EXTENTS")).endsWith(u"= 0, 0, 0, 0"));
}

TEST(CompanionWindow, ASecondStartHandsOverAndLeaves) {
    QTemporaryDir home;
    Companion first(home.path());
    first.start();
    const auto window = first.waitForMainWindow();
    ASSERT_TRUE(window.has_value());

    // Hidden from the tray, then started again: the running copy shows itself where it was.
    const auto tray = first.waitForTrayIcon();
    ASSERT_TRUE(tray.has_value());
    desktop::click(tray->rect.center());
    ASSERT_TRUE(desktop::waitFor([&] { return !desktop::isViewable(*window); }));

    Companion second(home.path());
    second.start();
    ASSERT_TRUE(second.waitForExit(5000)) << "the second copy leaves within a few seconds";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(desktop::waitFor([&] { return desktop::isViewable(*window); }))
        << "the running copy shows itself";

    int mainWindows = 0;
    for (const auto& w : desktop::windowsOfClass(QStringLiteral("chispin")))
        mainWindows += (w.name == QStringLiteral("Chispín") && w.rect.width() > 100) ? 1 : 0;
    EXPECT_EQ(mainWindows, 1) << "no second window";
}

// The companion running with its window shown and its icon in the tray panel.
class CompanionInTheTray : public testing::Test {
protected:
    void SetUp() override {
        companion.start();
        window = companion.waitForMainWindow();
        tray = companion.waitForTrayIcon();
        ASSERT_TRUE(window && tray);
    }

    QTemporaryDir home;
    Companion companion{home.path()};
    std::optional<QString> window;
    std::optional<desktop::Window> tray;
};

TEST_F(CompanionInTheTray, TogglesTheWindowAndSalirEndsTheProgram) {
    desktop::click(tray->rect.center());
    EXPECT_TRUE(desktop::waitFor([&] { return !desktop::isViewable(*window); }))
        << "left click hides";
    QTest::qWait(600);  // a second click sooner would be a double click, which toggles nothing
    desktop::click(tray->rect.center());
    EXPECT_TRUE(desktop::waitFor([&] { return desktop::isViewable(*window); }))
        << "left click shows";

    // Hidden once more, "Salir" still ends the program.
    QTest::qWait(600);
    desktop::click(tray->rect.center());
    ASSERT_TRUE(desktop::waitFor([&] { return !desktop::isViewable(*window); }));

    // A right click opens the menu and leaves the window alone; "Salir" is its last entry.
    QTest::qWait(600);
    const auto menu = openTrayMenu(*tray, *window);
    ASSERT_TRUE(menu.has_value());
    EXPECT_FALSE(desktop::isViewable(*window)) << "the right click toggled nothing";
    desktop::click(QPoint(menu->rect.center().x(), menu->rect.bottom() - 10));
    ASSERT_TRUE(companion.waitForExit(5000));
    EXPECT_EQ(companion.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(companion.exitCode(), 0);
}

// The lock of a copy that runs in `home`, once it has taken it.
QString lockFileOf(const QString& home) {
    QStringList locks;
    desktop::waitFor([&] {
        locks = QDir(home + QStringLiteral("/data/chispin")).entryList({QStringLiteral("*.lock")});
        return !locks.isEmpty();
    });
    return locks.isEmpty() ? QString() : home + QStringLiteral("/data/chispin/") + locks.first();
}

// `chispin --quit` for the copies of `home`: its exit code and what it wrote to stderr.
std::pair<int, QString> quitFromTheCommandLine(const QString& home) {
    QProcess quit;
    quit.setProcessEnvironment(Companion::environment(home));
    quit.start(QStringLiteral(CHISPIN_BINARY), {QStringLiteral("--quit")});
    if (!quit.waitForFinished(kPatienceMs) || quit.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("did not end by itself")};
    return {quit.exitCode(), QString::fromUtf8(quit.readAllStandardError())};
}

// The lock as a copy left it when it was killed, and as a power cut right after a start leaves
// it on ext4 (empty).
TEST(CompanionWindow, ALeftoverOrEmptiedLockDoesNotBlockTheNextStart) {
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "emptied" : "as left");
        QTemporaryDir home;
        {
            Companion crashed(home.path());
            crashed.start();
            ASSERT_TRUE(crashed.waitForMainWindow().has_value());
            const QString lock = lockFileOf(home.path());
            crashed.kill();  // SIGKILL: the lock file and the socket stay behind
            if (emptied) {
                ASSERT_TRUE(QFile(lock).resize(0));
            }
        }
        Companion next(home.path());
        next.start();
        EXPECT_TRUE(next.waitForMainWindow().has_value());
        EXPECT_EQ(next.process().state(), QProcess::Running);
    }
}

TEST(CompanionWindow, QuitOnTheCommandLineEndsTheRunningCopy) {
    QTemporaryDir home;
    Companion running(home.path());
    running.start();
    ASSERT_TRUE(running.waitForMainWindow().has_value());
    const QString lock = lockFileOf(home.path());

    EXPECT_EQ(quitFromTheCommandLine(home.path()).first, 0);
    ASSERT_TRUE(running.waitForExit(0)) << "it has ended when --quit returns";
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.exitCode(), 0);
    EXPECT_EQ(quitFromTheCommandLine(home.path()).first, 0) << "none runs: nothing to do";

    // Something holds the lock the way a live copy does, and does not answer.
    QProcess holder;
    holder.start(QStringLiteral("flock"), {lock, QStringLiteral("sleep"), QStringLiteral("60")});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(desktop::waitFor([&] { return QFileInfo::exists(lock); }));
    const auto [code, said] = quitFromTheCommandLine(home.path());
    EXPECT_NE(code, 0);
    EXPECT_TRUE(said.contains(u"no terminó")) << said.toStdString();
    holder.kill();
    holder.waitForFinished();
}

// A copy that holds the lock but does not answer is not joined by a second one on the same data;
// the person is told why nothing else opens.
TEST(CompanionWindow, ACopyThatDoesNotAnswerIsToldInADialog) {
    QTemporaryDir home;
    QString lock;
    {
        Companion first(home.path());
        first.start();
        ASSERT_TRUE(first.waitForMainWindow().has_value());
        lock = lockFileOf(home.path());
    }
    QProcess holder;
    holder.start(QStringLiteral("flock"), {lock, QStringLiteral("sleep"), QStringLiteral("60")});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(desktop::waitFor([&] { return QFileInfo::exists(lock); }));

    Companion second(home.path());
    second.start();
    const auto text = screen_reader::waitFor(QStringLiteral(
        "Ya hay un Chispín abierto, pero no responde. Ciérralo o reinicia la sesión, y vuelve a "
        "abrir Chispín."));
    EXPECT_TRUE(text.has_value());
    EXPECT_TRUE(screen_reader::act(QStringLiteral("Press"), QStringLiteral("Aceptar")))
        << screen_reader::items().size();
    ASSERT_TRUE(second.waitForExit());
    EXPECT_NE(second.exitCode(), 0);
    holder.kill();
    holder.waitForFinished();
}

TEST_F(CompanionInTheTray, SiempreEncimaTakesTheWindowOffTheTop) {
    ASSERT_TRUE(
        property(*window, QStringLiteral("_NET_WM_STATE")).contains(u"_NET_WM_STATE_ABOVE"));

    const auto menu = openTrayMenu(*tray, *window);
    ASSERT_TRUE(menu.has_value());
    // The third of the four entries, above the separator, reached by keyboard in the open menu.
    for (const char* key : {"Down", "Down", "Down", "Return"})
        desktop::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromUtf8(key)});
    EXPECT_TRUE(desktop::waitFor([&] {
        return !property(*window, QStringLiteral("_NET_WM_STATE")).contains(u"_NET_WM_STATE_ABOVE");
    })) << "no longer kept on top";
    EXPECT_TRUE(desktop::isViewable(*window));
}

}  // namespace
