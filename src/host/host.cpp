/*
 * Builds the native services around the main window and wires them to the command bridge: the
 * interface's commands come in through it, and the host's events go out as its signals. The
 * constructor makes and shows the window; `start` must follow, since the tray, the click-through
 * and the fullscreen watcher exist only from then on. Window geometry and hit regions are the
 * state shared with the click-through, which runs either as an input shape or as a poller. Ending
 * goes through `quit`, which stops the poller before it leaves the event loop.
 */
#include "host.h"

#include "always_on_top.h"
#include "app_config.h"
#include "autostart_commands.h"
#include "click_through_poller.h"
#include "click_through_shape.h"
#include "execution_state.h"
#include "frontend_log.h"
#include "global_shortcut.h"
#include "google/google_commands.h"
#include "host_commands.h"
#include "host_logging.h"
#include "input_state.h"
#include "main_window.h"
#include "secret_calls.h"
#include "speech/speech_commands.h"
#include "tray.h"

#include <QCoreApplication>
#include <QDir>

#include <utility>

namespace {

// The worker calls this on its own thread, so the state is made on the thread that uses it.
// `std::function` needs a copyable callable: the shared pointer gives every copy the same state,
// which lives as long as the last of them.
std::function<void(bool)> makeExecutionState() {
    auto state = std::make_shared<platform::ExecutionState>();
    return [state](bool enabled) { state->setKeepAwake(enabled); };
}

}  // namespace

Host::Host(Clock& clock, const QIcon& icon)
    : m_clock(clock),
      m_icon(icon),
      m_autostart(app_config::applicationId().toStdString(),
                  // Written as the system writes paths (backslashes in the Run key on Windows).
                  QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdString()),
      m_keepAwakeChannel(std::make_shared<BoolChannel>()),
      m_keepAwakeWorker(m_keepAwakeChannel, makeExecutionState),
      m_keepAwakeState(m_keepAwakeChannel),
      m_alarmScheduler(m_alarms, clock, [this](const QString& id) { emit m_bridge.alarm(id); }),
      m_clockWatch(
          clock, [this](qint64 movedMs, bool woke) { emit m_bridge.clockChanged(movedMs, woke); }),
      m_hotkey([this] { requestMenu(); }),
      m_window(std::make_unique<MainWindow>(icon)) {
    // Connected before the window shows, so that moves and resizes during the first show are
    // recorded too.
    connect(m_window.get(), &MainWindow::geometryChanged, this, &Host::refresh_window_geometry);
    m_window->show();
}

// Defined here, where the types that the header only declares are complete, as `std::unique_ptr`
// needs to delete them. Members go in reverse order, so the poller and the shape end before the
// pointer switch they refer to.
Host::~Host() = default;

// The order matters: the tray comes before the always-on-top command, which takes its items, and
// the pointer switch before the click-through, which dereferences it. The tray's handlers read
// `m_tray` only when called, once it is assigned.
void Host::start() {
    Tray::Handlers handlers;
    handlers.openMenu = [this] { requestMenu(); };
    handlers.toggle = [this] { toggle_main_window(); };
    handlers.alwaysOnTop = [this](bool checked) {
        apply_always_on_top(checked, m_window.get(), m_tray->items(),
                            [this](bool on) { emit m_bridge.alwaysOnTopChanged(on); });
    };
    handlers.quit = [this] { quit(); };
    // The tooltip names the way in from the keyboard.
    m_tray = std::make_unique<Tray>(
        m_icon, app_config::productName() + QStringLiteral(" · Ctrl+Alt+Espacio abre su menú"),
        std::move(handlers));

    // The shape is made later in `start`, and not at all where the poller is used, hence the test.
    registerHitRegionsCommand(m_bridge, m_hitRegions, [this] {
        if (m_clickShape)
            m_clickShape->update();
    });
    registerAlwaysOnTopCommand(m_bridge, m_window.get(), m_tray->items());
    registerFullscreenCommand(m_bridge, m_fullscreenState, [this] {
        if (m_fullscreenWatcher)
            m_fullscreenWatcher->check();
    });
    registerKeepAwakeCommand(m_bridge, m_keepAwakeState);
    registerGlobalShortcutCommand(m_bridge, m_hotkey);
    registerAutostartCommands(m_bridge, m_autostart);
    registerInputStateCommands(
        m_bridge, [this] { return m_idleTime.seconds(); },
        [this] { return m_primaryButton.held(); });
    registerAlarmCommands(m_bridge, m_alarmScheduler);
    // The clock watch is told to check only while some alarm is pending.
    m_alarmScheduler.setPendingListener([this](bool any) { m_clockWatch.setChecking(any); });
    startSystemSignals();
    m_bridge.addCommand(host_commands::quit, [this]() -> Result<Nothing> {
        quit();
        return {};
    });
    registerFrontendLogCommand(m_bridge);
    registerSpeechCommands(m_bridge, SecretCalls(m_secrets), m_network, SpeechConfig::standard());
    registerGoogleCommands(m_bridge, {m_googleSession, m_secrets, m_network, m_clock});

    // Stores a geometry before the click-through is built on it, without waiting for the window to
    // move.
    refresh_window_geometry();
    m_pointerSwitch =
        std::make_unique<NativePointerSwitch>(static_cast<std::uintptr_t>(m_window->winId()));
    startClickThrough();
    std::optional<FullscreenWatcher::Announcements> announcements;
    if (const auto descriptor = m_fullscreenProbe.announcements())
        announcements = {*descriptor, [this] { return m_fullscreenProbe.takeAnnouncements(); }};
    m_fullscreenWatcher = std::make_unique<FullscreenWatcher>(
        m_clock, m_fullscreenState, *m_window,
        [this] { return m_fullscreenProbe.fullscreenAppInFront(); },
        [this](bool full) { emit m_bridge.fullscreenChanged(full); }, std::move(announcements));
    m_fullscreenWatcher->start();
}

void Host::startSystemSignals() {
    platform::SystemSignals::Handlers handlers;
    handlers.suspending = [this] { m_clockWatch.suspending(); };
    handlers.resumed = [this] { m_clockWatch.resumed(); };
    handlers.clockChanged = [this] { m_clockWatch.clockChanged(); };
    handlers.lockChanged = [this](bool locked) {
        // Repeated notices are dropped. The session counts as unlocked at first, so unlocked,
        // locked, locked, unlocked emits twice: true, then false.
        if (locked == m_sessionLocked)
            return;
        m_sessionLocked = locked;
        qCInfo(lcWindow) << "session" << (locked ? "locked" : "unlocked");
        emit m_bridge.sessionLockedChanged(locked);
    };
    m_systemSignals = std::make_unique<platform::SystemSignals>(std::move(handlers));
}

// Where the window system shapes input, it decides every click; elsewhere a poller follows the
// pointer and flips the whole window.
void Host::startClickThrough() {
    if (m_pointerSwitch->shapesInput()) {
        m_clickShape =
            std::make_unique<ClickThroughShape>(*m_pointerSwitch, m_windowGeometry, m_hitRegions);
        m_clickShape->update();
        // A window manager may forget the shape when the window is withdrawn or its flags
        // change: it is set again once the window is back.
        connect(m_window.get(), &MainWindow::mapped, this, [this] { m_clickShape->reapply(); });
        connect(&m_bridge, &CommandBridge::alwaysOnTopChanged, this,
                [this] { m_clickShape->reapply(); });
        // `m_poller` stays null on this path, which `quit` takes as no thread to wait for.
        return;
    }
    m_poller =
        std::make_unique<ClickThroughPoller>(*m_pointerSwitch, m_windowGeometry, m_hitRegions);
    m_poller->start();
    connect(m_window.get(), &MainWindow::shownChanged, this,
            [this](bool shown) { m_poller->setWindowShown(shown); });
    connect(&m_bridge, &CommandBridge::alwaysOnTopChanged, this, [this] { m_poller->reapply(); });
}

// The event loop ends only once the click-through thread has: its last switch may wait for this
// thread to answer, which it could not do once the loop was over and it waited for that thread.
void Host::quit() {
    // `exchange` returns the old value: the first call gets false and goes on, later ones get true
    // and leave, so the poller is stopped once.
    if (std::exchange(m_quitting, true))
        return;
    if (!m_poller) {
        QCoreApplication::exit(0);
        return;
    }
    // The exit is queued to this object's thread, whichever thread runs the callback.
    m_poller->stop([this] {
        QMetaObject::invokeMethod(
            this, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
}

// Needs `start` to have run, since the tray is made there.
void Host::showTrayIcon() {
    m_tray->icon().show();
}

void Host::toggle_main_window() {
    qCDebug(lcWindow) << "toggle, visible:" << m_window->isVisible();
    if (m_window->isVisible())
        m_window->hideWindow();
    else
        m_window->showWindow();
}

void Host::showMainWindow() {
    requestMenu();
}

// Unlike the toggle, this never hides the window: a visible one stays so and the menu is still
// requested.
void Host::requestMenu() {
    m_window->showWindow();
    emit m_bridge.menuRequested();
}

// Without a reading, the last stored geometry stands. The new one is stored before the shape
// updates, so that the shape works from it. Sizes are in physical pixels: under Qt's own mapping,
// a width of 200 at scale 1.5 is stored as 300.
void Host::refresh_window_geometry() {
    if (const auto geometry = m_window->contentGeometry()) {
        qCDebug(lcWindow) << "content at" << geometry->x << geometry->y << "size" << geometry->width
                          << geometry->height << "scale" << geometry->scale;
        m_windowGeometry.store(*geometry);
        if (m_clickShape)
            m_clickShape->update();
    }
}
