#pragma once

#include <QtGlobal>

// How the stage lays out the mascot and its bubbles so that the mascot stays at the window's
// anchor wherever the window itself stands. Device-independent pixels.
struct StageLayout {
    qreal x = 0;          // sideways shift of the mascot
    qreal under = 0;      // extra room under the mascot
    qreal top = 4;        // room above the mascot when the bubbles hang below it
    bool below = false;   // bubbles below the mascot (near the top of a screen)
    bool hidden = false;  // the stage is invisible while the window jumps
    bool operator==(const StageLayout&) const = default;
};
