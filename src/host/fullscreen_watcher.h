#pragma once

#include "clock.h"
#include "window_control.h"

class CommandBridge;

#include <atomic>
#include <functional>
#include <memory>

// Whether the full-screen watcher looks at all.
class FullscreenState {
public:
    void setEnabled(bool enabled) { m_enabled.store(enabled); }
    bool enabled() const { return m_enabled.load(); }

private:
    std::atomic_bool m_enabled{true};
};

// Every 1.5 s: asks whether a full-screen application is in front, reports changes only, hides
// the window while one is, and shows again only a window it hid itself.
class FullscreenWatcher {
public:
    static constexpr quint64 kIntervalMs = 1500;

    using Probe = std::function<bool()>;
    using Report = std::function<void(bool full)>;

    FullscreenWatcher(Clock& clock, const FullscreenState& state, WindowControl& window,
                      Probe probe, Report report);

    void start();
    // One check. Public for tests.
    void check();

private:
    const FullscreenState& m_state;
    WindowControl& m_window;
    Probe m_probe;
    Report m_report;
    std::unique_ptr<Timer> m_timer;
    bool m_lastFull = false;
    bool m_hidByUs = false;
};

// set_hide_on_fullscreen.
void registerFullscreenCommand(CommandBridge& bridge, FullscreenState& state);
