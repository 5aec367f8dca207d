/*
 * Looks at and acts on the X desktop by running command-line tools to their end and reading what
 * they print, and holds the two long-lived processes a test works with: an xev window and the
 * companion. The tool calls go through one runner, and run and ask differ only in whether a
 * failure is reported to the test. The window lookups filter a fresh listing of the whole tree, a
 * snapshot that can be out of date a moment later, so callers ask again whether a window still
 * shows. A companion's environment and shortcut choice have to be settled before start().
 */
#include "desktop.h"

#include "pointer_window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace desktop {

namespace {

struct Outcome {
    QString output;
    // Empty when the program ended well.
    QString failure;
};

Outcome runToEnd(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // False both on a timeout and when the program never started, so the error code tells the two
    // apart below.
    const bool finished = process.waitForFinished(10'000);
    Outcome outcome{QString::fromUtf8(process.readAllStandardOutput()), {}};
    if (!finished && process.error() == QProcess::FailedToStart)
        outcome.failure = QStringLiteral("did not start");
    else if (!finished)
        outcome.failure = QStringLiteral("ran over 10 s");
    else if (process.exitStatus() != QProcess::NormalExit)
        outcome.failure = QStringLiteral("crashed");
    else if (process.exitCode() != 0)
        outcome.failure = QStringLiteral("ended with status %1").arg(process.exitCode());
    // The kill matters for a program that ran over its time; one that has already ended is
    // unaffected. Stderr is read only after that, so the message holds everything the program
    // wrote.
    if (!outcome.failure.isEmpty()) {
        process.kill();
        process.waitForFinished();
        outcome.failure +=
            QStringLiteral(": ") + QString::fromUtf8(process.readAllStandardError()).trimmed();
    }
    return outcome;
}

}  // namespace

std::optional<QString> run(const QString& program, const QStringList& arguments) {
    const Outcome outcome = runToEnd(program, arguments);
    if (outcome.failure.isEmpty())
        return outcome.output;
    // A non-fatal failure: the test is marked failed but goes on, which is why callers in this
    // file fall back to an empty string.
    ADD_FAILURE() << (QStringList{program} + arguments).join(u' ').toStdString() << " "
                  << outcome.failure.toStdString();
    return std::nullopt;
}

std::optional<QString> ask(const QString& program, const QStringList& arguments) {
    Outcome outcome = runToEnd(program, arguments);
    return outcome.failure.isEmpty() ? std::optional<QString>(std::move(outcome.output))
                                     : std::nullopt;
}

// Turns each matching line of the tree into a Window. The first sample line gives id 0x400006,
// class "chispin" (the second of the quoted pair) and QRect(780, 358, 260, 364): the last offset
// pair is the absolute position, while the one joined to the size is matched but not kept. An
// empty "()" leaves the class empty, and lines without a quoted name are skipped.
QList<Window> windows() {
    // Lines like:   0x400006 "Chispín": ("chispin" "chispin")  260x364+0+0  +780+358
    //               0x600001 "Event Tester": ()  400x400+1+20  +101+120
    static const QRegularExpression line(QString::fromLatin1(
        R"re((0x[0-9a-f]+) "([^"]*)": \((?:"([^"]*)" "([^"]*)")?\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+))re"));
    QList<Window> windows;
    // xwininfo walks the tree with a request per window: one that goes away meanwhile (a bubble,
    // a menu, another program's window) fails the walk, which is then taken again.
    const QStringList arguments{QStringLiteral("-root"), QStringLiteral("-tree")};
    std::optional<QString> walked;
    waitFor([&] { return (walked = ask(QStringLiteral("xwininfo"), arguments)).has_value(); });
    // When no walk succeeded in the whole wait, one last try goes through run, so that the failure
    // reaches the test with its stderr instead of passing as an empty desktop.
    const QString tree =
        walked ? *walked : run(QStringLiteral("xwininfo"), arguments).value_or(QString());
    for (const QString& text : tree.split(u'\n')) {
        const auto m = line.match(text);
        if (m.hasMatch()) {
            windows.append(Window{m.captured(1), m.captured(2), m.captured(4),
                                  QRect(m.captured(7).toInt(), m.captured(8).toInt(),
                                        m.captured(5).toInt(), m.captured(6).toInt())});
        }
    }
    return windows;
}

QList<Window> windowsOfClass(const QString& className) {
    QList<Window> found;
    for (const Window& w : windows())
        if (w.className.compare(className, Qt::CaseInsensitive) == 0)
            found.append(w);
    return found;
}

std::optional<Window> windowUnderPointer() {
    // The leading colons pick the global function; without them this would call itself.
    const quint64 id = ::windowUnderPointer();
    if (id == 0)
        return std::nullopt;
    // Ids are compared as numbers, since the listing holds them as hexadecimal text. A window
    // missing from the listing, such as one without a name, gives none.
    for (const Window& w : windows())
        if (w.id.toULongLong(nullptr, 16) == id)
            return w;
    return std::nullopt;
}

// If xwininfo fails or a pattern does not match, the captures are empty and convert to 0, so the
// result is an empty rectangle that callers can test for.
QRect screen() {
    const QString root =
        run(QStringLiteral("xwininfo"), {QStringLiteral("-root")}).value_or(QString());
    static const QRegularExpression width(QStringLiteral("Width: (\\d+)"));
    static const QRegularExpression height(QStringLiteral("Height: (\\d+)"));
    return QRect(0, 0, width.match(root).captured(1).toInt(),
                 height.match(root).captured(1).toInt());
}

bool isViewable(const QString& windowId) {
    return run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId})
        .value_or(QString())
        .contains(u"IsViewable");
}

bool stillShows(const QString& windowId) {
    return ask(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId})
        .value_or(QString())
        .contains(u"IsViewable");
}

QString property(const QString& windowId, const QString& name) {
    return run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, name})
        .value_or(QString())
        .trimmed();
}

void click(QPoint at, int button) {
    // Move and click go in one xdotool call, so no second process has to start between them.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
         QStringLiteral("click"), QString::number(button)});
}

std::optional<Window> companionMainWindow() {
    std::optional<Window> found;
    // Name and width keep the tray icon out, as it shares the class. The check that starts another
    // process comes last, so it runs only for windows that pass the others.
    for (const auto& w : windowsOfClass(QStringLiteral("chispin")))
        if (w.name == QStringLiteral("Chispín") && w.rect.width() > 100 && stillShows(w.id))
            found = w;
    return found;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    return waitUntil(condition, timeoutMs);
}

}  // namespace desktop

namespace {

// The title xev gives its window, by which the methods below recognise it.
const QString kBelowName = QStringLiteral("Event Tester");

}  // namespace

WindowBelow::WindowBelow() {
    // The top 40 pixels stay free for the panel: a 1920x1080 screen gives 1920x1040+0+40.
    const QRect screen = desktop::screen();
    m_process.start(QStringLiteral("xev"),
                    {QStringLiteral("-geometry"),
                     QStringLiteral("%1x%2+0+40").arg(screen.width()).arg(screen.height() - 40),
                     QStringLiteral("-event"), QStringLiteral("button")});
}

WindowBelow::~WindowBelow() {
    m_process.kill();
    m_process.waitForFinished();
}

// The window manager gives a new window the focus a moment after it shows; the wait covers that
// too, so that it cannot take the focus away from the companion later in a test.
bool WindowBelow::waitUntilShown() {
    return m_process.waitForStarted() && desktop::waitFor([] {
               // Fails while no window is active.
               const qulonglong active =
                   desktop::ask(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")})
                       .value_or(QString())
                       .trimmed()
                       .toULongLong();
               // xdotool prints the active id in decimal and the listing has it in hexadecimal:
               // 6291457 is 0x600001. With no active window the number is 0 and nothing matches.
               for (const auto& w : desktop::windows())
                   if (w.name == kBelowName && desktop::stillShows(w.id) &&
                       w.id.toULongLong(nullptr, 16) == active)
                       return true;
               return false;
           });
}

bool WindowBelow::takesPointer() {
    const auto under = desktop::windowUnderPointer();
    return under && under->name == kBelowName;
}

int WindowBelow::newClicks() {
    // Allows up to 200 ms for output still on its way. Reading then empties the buffer, so a press
    // is counted in one call only; releases are not counted.
    m_process.waitForReadyRead(200);
    return QString::fromUtf8(m_process.readAllStandardOutput()).count(u"ButtonPress event");
}

Companion::Companion(const QString& home) : m_home(home) {
    // Set here rather than in start(), so that a test can put its own environment in place through
    // process() before starting.
    m_process.setProcessEnvironment(environment(home));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

Companion::~Companion() {
    kill();
}

QProcessEnvironment Companion::environment(const QString& home) {
    // Starts from the test's own environment, which keeps PATH and DISPLAY, and moves the folders
    // under `home`. Forcing xcb makes the companion an X client, which the X tools need in order
    // to see it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

void Companion::start() {
    QDir().mkpath(m_home + QStringLiteral("/runtime"));
    QFile::setPermissions(m_home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // An existing settings file is left untouched, so a stored avatar or the mascot's last place
    // survives into this start.
    if (!m_shortcut && !QFile::exists(settingsPath())) {
        QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
        QFile settings(settingsPath());
        if (settings.open(QIODevice::WriteOnly))
            settings.write(R"({"globalShortcut": "false"})");
    }
    m_process.start(QStringLiteral(CHISPIN_BINARY), {});
    m_process.waitForStarted();
}

std::optional<QString> Companion::waitForMainWindow(int timeoutMs) {
    std::optional<desktop::Window> found;
    desktop::waitFor([&] { return (found = desktop::companionMainWindow()).has_value(); },
                     timeoutMs);
    return found ? std::optional<QString>(found->id) : std::nullopt;
}

std::optional<desktop::Window> Companion::waitForTrayIcon(int timeoutMs) {
    const auto trayIcon = [] {
        std::optional<desktop::Window> found;
        // Size and height on screen tell the icon from the main window, which has the same class.
        for (const auto& w : desktop::windowsOfClass(QStringLiteral("chispin"))) {
            // The embedded icon sits in the panel at the top of the screen.
            if (w.rect.width() < 64 && w.rect.height() < 64 && w.rect.y() < 64 &&
                desktop::stillShows(w.id))
                found = w;
        }
        return found;
    };
    // The panel moves its icons around when an earlier one goes away: wait until it holds still,
    // as a person's eye would.
    std::optional<desktop::Window> found;
    // Two samples 300 ms apart must have the same rectangle. On a timeout the last sample is
    // returned, which may be none or an icon still moving.
    desktop::waitFor(
        [&] {
            const auto before = trayIcon();
            QTest::qWait(300);
            found = trayIcon();
            return before && found && before->rect == found->rect;
        },
        timeoutMs);
    return found;
}

QDateTime Companion::settingsSaved() const {
    return QFileInfo(settingsPath()).lastModified();
}

QByteArray Companion::settingsText() const {
    QFile file(settingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Companion::settingsPath() const {
    // Has to agree with the XDG_CONFIG_HOME set in environment().
    return m_home + QStringLiteral("/config/chispin/settings.json");
}

// Ends the process at once, so only what it has already written to disk is there for the next
// start. The state check lets the destructor call this after an explicit kill or when nothing was
// started, and the wait lets the old process go before another uses the same home.
void Companion::kill() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}
