#pragma once

#include "hit_regions.h"
#include "window_geometry.h"

#include <QList>
#include <QPointF>
#include <QRect>

#include <optional>

namespace click_through {

// Pointer within this many physical pixels of the content area: check often.
inline constexpr double kNearMargin = 60;
inline constexpr int kNearWaitMs = 33;
inline constexpr int kFarWaitMs = 150;

struct Decision {
    bool passThrough = true;
    int nextWaitMs = kFarWaitMs;
    friend bool operator==(const Decision&, const Decision&) = default;
};

// Whether the window should let the mouse through with the pointer at `pointer` (physical
// pixels), and how long to wait before the next check. Nothing while the geometry is unknown.
std::optional<Decision> decide(QPointF pointer, const GeometrySnapshot& geometry,
                               const HitRegions::Snapshot& regions);

// The same decision as a shape: the rectangles of whole physical pixels, from the content area's
// top-left corner, where `decide` would take the mouse. Nothing while neither the interface nor
// the window has given a ratio.
std::optional<QList<QRect>> inputAreas(const HitRegions::Snapshot& regions, double windowScale);

}  // namespace click_through
