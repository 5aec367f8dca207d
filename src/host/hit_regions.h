#pragma once

#include "guarded.h"
#include "rect.h"

#include <functional>

class CommandBridge;

struct HitRegionsSnapshot {
    RectList rects;
    // Physical pixels per unit of the rectangles; 0 until the interface reports one.
    double ratio = 0;
};

// The interactive rectangles last reported by the interface, and the ratio that converts the
// window's physical pixels into their units.
class HitRegions : public Guarded<HitRegionsSnapshot> {
public:
    using Snapshot = HitRegionsSnapshot;

    void replace(RectList rects, double ratio) { store(Snapshot{std::move(rects), ratio}); }
};

// set_hit_regions; `replaced` runs after each new list is in place.
void registerHitRegionsCommand(CommandBridge& bridge, HitRegions& regions,
                               std::function<void()> replaced = {});
