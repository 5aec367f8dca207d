/*
 * Picks a monitor by one pass over the list, comparing squared distances from the point to each
 * full rectangle.
 */
#include "monitor.h"

#include <algorithm>
#include <limits>

namespace {

double squaredDistance(const QRect& rect, QPointF point) {
    const double left = rect.x();
    const double top = rect.y();
    const double right = left + rect.width();
    const double bottom = top + rect.height();
    // Left of the rectangle the first term wins, right of it the last, and between them 0.0.
    const double dx = std::max({left - point.x(), 0.0, point.x() - right});
    const double dy = std::max({top - point.y(), 0.0, point.y() - bottom});
    return dx * dx + dy * dy;
}

}  // namespace

const Monitor* nearestMonitor(const QList<Monitor>& monitors, QPointF point) {
    const Monitor* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const Monitor& monitor : monitors) {
        const double distance = squaredDistance(monitor.rect, point);
        if (distance < best) {
            best = distance;
            // Points into the caller's list, so it must not outlive that list.
            nearest = &monitor;
        }
    }
    return nearest;
}
