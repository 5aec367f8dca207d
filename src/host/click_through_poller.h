#pragma once

#include "click_through.h"
#include "clock.h"
#include "window_control.h"

#include <memory>
#include <optional>

// Follows the pointer and switches the window between receiving the mouse and letting it
// through: often while the pointer is near the window, rarely elsewhere. The switch is only
// flipped when the decision changes, and tried again after a failure.
class ClickThroughPoller {
public:
    ClickThroughPoller(Clock& clock, WindowControl& window, const WindowGeometry& geometry,
                       const HitRegions& regions);

    void start();
    // A hidden window takes no clicks: nothing is checked until it is shown again, which checks
    // at once.
    void setWindowShown(bool shown);
    // One check, then the next is scheduled. Public for tests.
    void cycle();

    int currentWaitMs() const { return m_waitMs; }

private:
    void scheduleNext();

    WindowControl& m_window;
    const WindowGeometry& m_geometry;
    const HitRegions& m_regions;
    std::unique_ptr<Timer> m_timer;
    int m_waitMs = click_through::kNearWaitMs;
    std::optional<bool> m_applied;
};
