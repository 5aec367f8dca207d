#pragma once

#include "alarms.h"
#include "clock.h"
#include "command_bridge.h"
#include "fullscreen_watcher.h"
#include "google/google_session.h"
#include "hit_regions.h"
#include "host_network.h"
#include "keep_awake.h"
#include "secret_entries.h"
#include "wall_clock_watch.h"
#include "window_geometry.h"

#include "autostart.h"
#include "fullscreen_probe.h"
#include "global_hotkey.h"
#include "idle_time.h"
#include "primary_button.h"
#include "system_signals.h"

#include <QIcon>
#include <QObject>

#include <memory>

class ClickThroughPoller;
class ClickThroughShape;
class NativePointerSwitch;
class MainWindow;
class Tray;

// The native side of the companion: its window and tray, the command bridge and the services
// behind the commands. Built in start-up order; `start` is the setup step once the event loop
// is about to run.
class Host final : public QObject {
    Q_OBJECT
public:
    Host(Clock& clock, const QIcon& icon);
    ~Host() override;

    void start();
    // The tray icon's announcement to the panel waits on the session bus: it comes after the
    // mascot's first frame, not before.
    void showTrayIcon();

    CommandBridge& bridge() { return m_bridge; }
    MainWindow& window() { return *m_window; }

    // Shows the main window if hidden, hides it if shown.
    void toggle_main_window();
    // The running copy's answer to a later start: the window shows, with the menu open under the
    // keyboard.
    void showMainWindow();
    // Ends the program, as "Salir", the quit command and a later start's request do.
    void quit();

private:
    void refresh_window_geometry();
    // The window shows and the interface opens its menu under the keyboard.
    void requestMenu();
    void startClickThrough();
    // Wakes, clock and zone changes, and the session's lock, as the system tells them.
    void startSystemSignals();

    Clock& m_clock;
    QIcon m_icon;
    platform::Autostart m_autostart;
    FullscreenState m_fullscreenState;
    std::shared_ptr<BoolChannel> m_keepAwakeChannel;
    KeepAwakeWorker m_keepAwakeWorker;
    KeepAwakeState m_keepAwakeState;
    HitRegions m_hitRegions;
    Alarms m_alarms;
    GoogleSession m_googleSession;
    // Shared by the commands that keep a secret or reach a web service.
    SecretEntries m_secrets;
    HostNetwork m_network;
    WindowGeometry m_windowGeometry;
    CommandBridge m_bridge;
    AlarmScheduler m_alarmScheduler;
    WallClockWatch m_clockWatch;
    platform::IdleTime m_idleTime;
    platform::PrimaryButton m_primaryButton;
    platform::FullscreenProbe m_fullscreenProbe;
    platform::GlobalHotkey m_hotkey;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<Tray> m_tray;
    std::unique_ptr<NativePointerSwitch> m_pointerSwitch;
    std::unique_ptr<ClickThroughPoller> m_poller;
    std::unique_ptr<ClickThroughShape> m_clickShape;
    std::unique_ptr<FullscreenWatcher> m_fullscreenWatcher;
    std::unique_ptr<platform::SystemSignals> m_systemSignals;
    bool m_sessionLocked = false;
    bool m_quitting = false;
};
