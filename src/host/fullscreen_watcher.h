#pragma once

#include "clock.h"
#include "window_control.h"

class CommandBridge;
class QSocketNotifier;

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// Whether the full-screen watcher looks at all.
class FullscreenState {
public:
    void setEnabled(bool enabled) { m_enabled.store(enabled); }
    bool enabled() const { return m_enabled.load(); }

private:
    std::atomic_bool m_enabled{true};
};

// Asks whether a full-screen application is in front, reports changes only, hides the window
// while one is, and shows again only a window it hid itself. It asks every 1.5 s, or, where the
// window manager announces changes of the active window, whenever one is announced.
class FullscreenWatcher {
public:
    static constexpr quint64 kIntervalMs = 1500;

    using Probe = std::function<bool()>;
    using Report = std::function<void(bool full)>;
    // A descriptor that turns readable when changes are announced, and the reader of what was
    // announced, which tells whether the answer may have changed.
    struct Announcements {
        int descriptor = -1;
        std::function<bool()> take;
    };

    FullscreenWatcher(Clock& clock, const FullscreenState& state, WindowControl& window,
                      Probe probe, Report report,
                      std::optional<Announcements> announcements = std::nullopt);
    ~FullscreenWatcher();

    void start();
    // One check. Public for tests.
    void check();
    // Reads what was announced and checks while the answer may have changed.
    void onAnnounced();

private:
    const FullscreenState& m_state;
    WindowControl& m_window;
    Probe m_probe;
    Report m_report;
    std::unique_ptr<Timer> m_timer;
    std::optional<Announcements> m_announcements;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_lastFull = false;
    bool m_hidByUs = false;
};

// set_hide_on_fullscreen; `changed` runs after each new value is stored.
void registerFullscreenCommand(CommandBridge& bridge, FullscreenState& state,
                               std::function<void()> changed = {});
