#include "click_through.h"

#include <cmath>

namespace click_through {

namespace {

// The interface's own ratio wins; before it has reported one the window's scale stands in.
double ratioOf(const HitRegions::Snapshot& regions, double windowScale) {
    return regions.ratio > 0 ? regions.ratio : windowScale;
}

// The first and last pixel column (or row) whose pointer position `decide` finds within
// [start, start + length] units. Rounding finds the neighbourhood; the very comparison `decide`
// makes settles the edge, so the two never disagree by a pixel.
std::optional<std::pair<int, int>> pixelSpan(double start, double length, double ratio) {
    const double end = start + length;
    // Far beyond any screen: such a rectangle is clamped, not converted.
    constexpr double kLimit = 1 << 20;
    if (!std::isfinite(start) || !std::isfinite(end) || std::abs(start * ratio) > kLimit ||
        std::abs(end * ratio) > kLimit)
        return std::nullopt;
    const auto inside = [&](int pixel) {
        const double unit = pixel / ratio;
        return start <= unit && unit <= end;
    };
    int first = static_cast<int>(std::ceil(start * ratio));
    while (!inside(first) && first <= end * ratio + 1)
        ++first;
    while (inside(first - 1))
        --first;
    int last = static_cast<int>(std::floor(end * ratio));
    while (!inside(last) && last >= first)
        --last;
    while (inside(last + 1))
        ++last;
    if (!inside(first) || last < first)
        return std::nullopt;
    return std::pair{first, last};
}

}  // namespace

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
    const double r = ratioOf(regions, g.scale);
    const double lx = (px - g.x) / r, ly = (py - g.y) / r;
    for (const Rect& rect : regions.rects) {
        if (rect.contains(lx, ly)) {
            decision.passThrough = false;
            break;
        }
    }
    return decision;
}

std::optional<QList<QRect>> inputAreas(const HitRegions::Snapshot& regions, double windowScale) {
    const double r = ratioOf(regions, windowScale);
    if (!(r > 0) || !std::isfinite(r))
        return std::nullopt;
    QList<QRect> areas;
    for (const Rect& rect : regions.rects) {
        const auto columns = pixelSpan(rect.x, rect.w, r);
        const auto rows = pixelSpan(rect.y, rect.h, r);
        if (columns && rows)
            areas.append(QRect(QPoint(columns->first, rows->first),
                               QPoint(columns->second, rows->second)));
    }
    return areas;
}

}  // namespace click_through
