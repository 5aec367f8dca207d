#include "click_through_poller.h"

#include "host_logging.h"

ClickThroughPoller::ClickThroughPoller(Clock& clock, WindowControl& window,
                                       const WindowGeometry& geometry, const HitRegions& regions)
    : m_window(window), m_geometry(geometry), m_regions(regions), m_timer(clock.createTimer()) {}

void ClickThroughPoller::start() {
    scheduleNext();
}

void ClickThroughPoller::setWindowShown(bool shown) {
    if (!shown)
        m_timer->stop();
    else if (!m_timer->isActive())
        cycle();
}

void ClickThroughPoller::scheduleNext() {
    m_timer->start(static_cast<quint64>(m_waitMs), [this] { cycle(); });
}

void ClickThroughPoller::cycle() {
    const auto pointer = m_window.cursorPosition();
    const auto decision =
        pointer ? click_through::decide(*pointer, m_geometry.snapshot(), m_regions.snapshot())
                : std::nullopt;
    if (decision) {
        m_waitMs = decision->nextWaitMs;
        if (m_applied != decision->passThrough) {
            if (m_window.setPassThrough(decision->passThrough)) {
                m_applied = decision->passThrough;
                qCDebug(lcClickThrough) << "pass-through" << decision->passThrough;
            }
        }
    }
    scheduleNext();
}
