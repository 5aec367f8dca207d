#include "click_through.h"

namespace click_through {

std::optional<Decision> decide(QPointF pointer, const GeometrySnapshot& g,
                               const HitRegions::Snapshot& regions) {
    if (g.scale == 0)
        return std::nullopt;

    Decision decision;
    const double px = pointer.x(), py = pointer.y();
    const bool near = g.x - kNearMargin <= px && px <= g.x + g.width + kNearMargin &&
                      g.y - kNearMargin <= py && py <= g.y + g.height + kNearMargin;
    if (!near)
        return decision;

    decision.nextWaitMs = kNearWaitMs;
    if (regions.rects.isEmpty())
        return decision;
    // The interface's own ratio wins; before it has reported one the window's scale stands in.
    const double r = regions.ratio > 0 ? regions.ratio : g.scale;
    const double lx = (px - g.x) / r, ly = (py - g.y) / r;
    for (const Rect& rect : regions.rects) {
        if (rect.contains(lx, ly)) {
            decision.passThrough = false;
            break;
        }
    }
    return decision;
}

}  // namespace click_through
