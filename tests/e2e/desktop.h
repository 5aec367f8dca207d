#pragma once

#include "wait_until.h"

#include <QDateTime>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// Looks at and acts on the X desktop the way a person would, through the usual X tools.
namespace desktop {

struct Window {
    QString id;
    QString name;
    QString className;  // empty when the window has none
    QRect rect;         // absolute position on screen
};

// Runs a program to its end and gives what it printed. A program that does not start, crashes,
// runs over 10 s or ends with a non-zero status fails the test, with what it wrote to stderr, and
// gives none.
std::optional<QString> run(const QString& program, const QStringList& arguments);
// Like run, for a program whose failure is an answer (a window that went away meanwhile, no
// window active): none, and the test goes on.
std::optional<QString> ask(const QString& program, const QStringList& arguments);
// Every named window of the tree, mapped or not.
QList<Window> windows();
// Every window of the tree whose class is `className`, mapped or not.
QList<Window> windowsOfClass(const QString& className);
// The window that gets the pointer where it stands now (input shapes included).
std::optional<Window> windowUnderPointer();
// The companion's main window while it shows (not its tray icon).
std::optional<Window> companionMainWindow();
// The screen's size, at the origin.
QRect screen();
// Whether a window that is there shows; a window that is not fails the test.
bool isViewable(const QString& windowId);
// Whether a window found a moment ago shows, if it is still there.
bool stillShows(const QString& windowId);
QString property(const QString& windowId, const QString& name);
void click(QPoint at, int button = 1);
// Polls `condition` until it holds or `timeoutMs` passed.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = kPatienceMs);

}  // namespace desktop

// A window of another program lying below the companion, over the whole screen but the panel,
// that counts the clicks it gets.
class WindowBelow {
public:
    WindowBelow();
    ~WindowBelow();

    // Whether it shows and has the focus, once it does.
    bool waitUntilShown();
    // Whether the pointer, where it stands now, would reach it.
    static bool takesPointer();
    // Clicks received since the last call.
    int newClicks();

private:
    QProcess m_process;
};

// The companion as a separate process with its own config, data and runtime folders.
class Companion {
public:
    explicit Companion(const QString& home);
    ~Companion();

    // Starts it. Unless `allowShortcut` was called, a first start has the desktop-wide shortcut
    // turned off: many copies share the test desktop, and each after the first would be told it
    // is taken.
    void start();
    void allowShortcut() { m_shortcut = true; }
    // Waits for the main window to be mapped; its X id.
    std::optional<QString> waitForMainWindow(int timeoutMs = kPatienceMs);
    // The tray icon embedded in the panel.
    std::optional<desktop::Window> waitForTrayIcon(int timeoutMs = kPatienceMs);
    bool waitForExit(int timeoutMs = 10000) { return m_process.waitForFinished(timeoutMs); }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    void kill();
    QProcess& process() { return m_process; }
    // When the settings file was last written; invalid while there is none.
    QDateTime settingsSaved() const;
    // The settings file as it stands now; empty while there is none.
    QByteArray settingsText() const;

    static QProcessEnvironment environment(const QString& home);

private:
    QString settingsPath() const;

    QString m_home;
    QProcess m_process;
    bool m_shortcut = false;
};
