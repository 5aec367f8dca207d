/*
 * Polls the pointer on its own thread and flips the window's pass-through when the decision
 * changes. `run` sleeps on the condition variable, whose mutex guards the stop, shown and
 * change-count state, and calls `cycle` between sleeps. `stop` only signals and leaves its
 * callback for the thread to run, while the destructor signals and joins.
 */
#include "click_through_poller.h"

#include "host_logging.h"

#include <chrono>
#include <utility>

ClickThroughPoller::ClickThroughPoller(PointerSwitch& pointer, const WindowGeometry& geometry,
                                       const HitRegions& regions)
    : m_pointer(pointer), m_geometry(geometry), m_regions(regions) {}

ClickThroughPoller::~ClickThroughPoller() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void ClickThroughPoller::start() {
    m_thread = std::thread([this] { run(); });
}

void ClickThroughPoller::stop(std::function<void()> stopped) {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_stopped = std::move(stopped);
    }
    m_wake.notify_all();
}

void ClickThroughPoller::setWindowShown(bool shown) {
    {
        std::lock_guard lock(m_mutex);
        if (m_shown == shown)
            return;
        m_shown = shown;
        ++m_shownChanges;
    }
    // Showing a window may reset its input state.
    if (shown)
        m_reapply = true;
    m_wake.notify_all();
}

void ClickThroughPoller::run() {
    int wait = m_waitMs;
    std::unique_lock lock(m_mutex);
    // Counting changes, rather than comparing `m_shown`, catches a hide and a show that both fall
    // within one sleep, so the check still comes at once.
    int seenChanges = m_shownChanges;
    while (!m_stop) {
        if (m_shown) {
            // Woken early only to stop or to stop looking.
            if (m_wake.wait_for(lock, std::chrono::milliseconds(wait),
                                [&] { return m_stop || m_shownChanges != seenChanges; }))
                seenChanges = m_shownChanges;
        } else {
            m_wake.wait(lock, [&] { return m_stop || m_shown; });
            seenChanges = m_shownChanges;
        }
        if (m_stop || !m_shown)
            continue;
        // Switching may wait for the window's thread, which may itself want this mutex in
        // `setWindowShown` or `stop`; holding it here could leave both waiting.
        lock.unlock();
        wait = cycle();
        lock.lock();
    }
    if (const auto stopped = std::exchange(m_stopped, nullptr)) {
        lock.unlock();
        stopped();
    }
}

int ClickThroughPoller::cycle() {
    const auto pointer = m_pointer.cursorPosition();
    const auto decision =
        pointer ? click_through::decide(*pointer, m_geometry.snapshot(), m_regions.snapshot())
                : std::nullopt;
    // An empty `m_applied` differs from either decision, so the switch is sent again; without a
    // decision it stays empty until one comes.
    if (m_reapply.exchange(false))
        m_applied.reset();
    if (decision) {
        m_waitMs = decision->nextWaitMs;
        if (m_applied != decision->passThrough) {
            if (m_pointer.setPassThrough(decision->passThrough)) {
                m_applied = decision->passThrough;
                qCDebug(lcClickThrough) << "pass-through" << decision->passThrough;
            }
        }
    }
    return m_waitMs;
}
