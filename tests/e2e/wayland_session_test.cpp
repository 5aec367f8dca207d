#include "desktop.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// A Wayland session as GNOME's or KDE's: a compositor (weston, with nothing to show on) that runs
// Xwayland for X11 programs, in the companion's runtime folder.
class WaylandSession {
public:
    explicit WaylandSession(const QString& runtimeDir) : m_log(runtimeDir + u"/weston.log"_s) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        env.remove(QStringLiteral("DISPLAY"));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral("weston"),
                        {QStringLiteral("--backend=headless-backend.so"),
                         QStringLiteral("--xwayland"), QStringLiteral("--socket=wayland-0"),
                         QStringLiteral("--idle-time=0"), QStringLiteral("--log=") + m_log});
        m_process.waitForStarted();
    }
    ~WaylandSession() {
        m_process.terminate();
        if (!m_process.waitForFinished(10'000))
            m_process.kill();
        m_process.waitForFinished();
    }

    // Xwayland's X display (":2"), once the compositor listens for X11 programs.
    std::optional<QString> waitForXDisplay() {
        static const QRegularExpression listening(
            QStringLiteral("xserver listening on display (:\\d+)"));
        QString display;
        desktop::waitFor([&] {
            QFile log(m_log);
            if (log.open(QIODevice::ReadOnly))
                display = listening.match(QString::fromUtf8(log.readAll())).captured(1);
            return !display.isEmpty() || m_process.state() != QProcess::Running;
        });
        return display.isEmpty() ? std::nullopt : std::optional<QString>(display);
    }

private:
    QString m_log;
    QProcess m_process;
};

struct Choice {
    const char* name;
    const char* qtPlatform;  // what the person set in QT_QPA_PLATFORM; null for nothing
    std::string taken;       // the Qt platform the companion runs on
    bool onXwayland;         // whether its window is an X11 window of Xwayland
};

// Names the case in the test's name.
void PrintTo(const Choice& choice, std::ostream* out) {
    *out << choice.name;
}

class WaylandSessionTest : public ::testing::TestWithParam<Choice> {};

// The placement above the taskbar, staying on top and the input shape are X11's: unless the
// person chose otherwise, the companion runs through Xwayland.
TEST_P(WaylandSessionTest, TheCompanionRunsOnX11ThroughXwaylandUnlessThePersonChose) {
    const Choice& choice = GetParam();
    QTemporaryDir home;
    const QString runtimeDir = home.path() + u"/runtime"_s;
    ASSERT_TRUE(QDir().mkpath(runtimeDir));
    QFile::setPermissions(runtimeDir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    WaylandSession session(runtimeDir);
    const auto xDisplay = session.waitForXDisplay();
    ASSERT_TRUE(xDisplay) << "weston with Xwayland did not come up";

    Companion companion(home.path());
    QProcessEnvironment env = Companion::environment(home.path());
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    env.insert(QStringLiteral("DISPLAY"), *xDisplay);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (choice.qtPlatform != nullptr)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(choice.qtPlatform));
    // Qt says which platform it loaded.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.plugin.debug=true"));
    QProcess& process = companion.process();
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setReadChannel(QProcess::StandardError);
    companion.start();

    static const QRegularExpression loaded(
        QStringLiteral("Successfully loaded Qt platform plugin \"(\\w+)\""));
    QString said;
    QString taken;
    ASSERT_TRUE(desktop::waitFor([&] {
        said += QString::fromUtf8(process.readAllStandardError());
        taken = loaded.match(said).captured(1);
        return !taken.isEmpty() || process.state() != QProcess::Running;
    })) << said.toStdString();
    EXPECT_EQ(taken.toStdString(), choice.taken) << said.toStdString();

    const auto companionOnXwayland = [&] {
        return desktop::run(QStringLiteral("xwininfo"),
                            {QStringLiteral("-display"), *xDisplay, QStringLiteral("-root"),
                             QStringLiteral("-tree")})
            .value_or(QString())
            .contains(QStringLiteral("(\"chispin\" \"chispin\")"));
    };
    if (choice.onXwayland)
        EXPECT_TRUE(desktop::waitFor(companionOnXwayland));
    else
        // Its window is up on Wayland by the time it says it drew the mascot's first frame.
        EXPECT_TRUE(desktop::waitFor([&] {
                        said += QString::fromUtf8(process.readAllStandardError());
                        return said.contains(QStringLiteral("first frame")) ||
                               process.state() != QProcess::Running;
                    }) &&
                    !companionOnXwayland())
            << said.toStdString();
    EXPECT_EQ(process.state(), QProcess::Running) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Choices, WaylandSessionTest,
                         ::testing::Values(Choice{"Unset", nullptr, "xcb", true},
                                           Choice{"Empty", "", "xcb", true},
                                           Choice{"Wayland", "wayland", "wayland", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
