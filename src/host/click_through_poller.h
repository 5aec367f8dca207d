#pragma once

#include "click_through.h"
#include "pointer_switch.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Follows the pointer and switches the window between receiving the mouse and letting it
// through: often while the pointer is near the window, rarely elsewhere. The switch is only
// flipped when the decision changes, and tried again after a failure.
//
// Runs on a thread of its own, which sleeps between checks and nowhere else: the interface's
// thread is never woken for it.
class ClickThroughPoller {
public:
    ClickThroughPoller(PointerSwitch& pointer, const WindowGeometry& geometry,
                       const HitRegions& regions);
    ~ClickThroughPoller();
    ClickThroughPoller(const ClickThroughPoller&) = delete;
    ClickThroughPoller& operator=(const ClickThroughPoller&) = delete;

    // Starts the thread; the first check comes after the near wait.
    void start();
    // Ends the thread without waiting for it; `stopped` runs on that thread once it has made its
    // last switch. A switch may wait for the window's own thread to answer (on Windows a change
    // of a window's style is a message to the thread that made it), so that thread goes on with
    // its events until then. Once only.
    void stop(std::function<void()> stopped);
    // A hidden window takes no clicks: nothing is checked until it is shown again, which checks
    // at once.
    void setWindowShown(bool shown);

    // The window system may have reset the switch (Windows does when a window's flags change):
    // the next check applies its decision even when it did not change.
    void reapply() { m_reapply = true; }

    // One check; gives the wait until the next. Public for tests, which call it without the
    // thread.
    int cycle();

private:
    void run();

    PointerSwitch& m_pointer;
    const WindowGeometry& m_geometry;
    const HitRegions& m_regions;
    // Touched by the poller's thread only (or by a test without the thread).
    int m_waitMs = click_through::kNearWaitMs;
    std::optional<bool> m_applied;
    std::atomic<bool> m_reapply = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_shown = true;
    int m_shownChanges = 0;
    bool m_stop = false;
    std::function<void()> m_stopped;
    std::thread m_thread;
};
