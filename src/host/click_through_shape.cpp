/*
 * Turns the reported rectangles into an input shape and hands it over only when it differs from
 * the last one accepted. A refusal starts a single-shot timer that leads back to the same update.
 */
#include "click_through_shape.h"

#include "host_logging.h"

ClickThroughShape::ClickThroughShape(PointerSwitch& pointer, const WindowGeometry& geometry,
                                     const HitRegions& regions)
    : m_pointer(pointer), m_geometry(geometry), m_regions(regions) {
    m_retry.setSingleShot(true);
    m_retry.setInterval(click_through::kFarWaitMs);
    QObject::connect(&m_retry, &QTimer::timeout, [this] { update(); });
}

void ClickThroughShape::update() {
    const double scale = m_geometry.snapshot().scale;
    // Until the window's geometry is known it takes the mouse everywhere, as created.
    if (scale == 0)
        return;
    const auto areas = click_through::inputAreas(m_regions.snapshot(), scale);
    // An empty list is a shape too, one that takes no clicks, and differs from an unset m_applied.
    if (!areas || areas == m_applied)
        return;
    if (m_pointer.setInputAreas(*areas)) {
        m_applied = areas;
        m_retry.stop();
        qCDebug(lcClickThrough) << "input shape" << *areas;
    } else {
        m_retry.start();
    }
}

void ClickThroughShape::reapply() {
    m_applied.reset();
    update();
}
