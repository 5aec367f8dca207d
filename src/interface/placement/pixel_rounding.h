#pragma once

#include <cmath>

// Pixel values round to the nearest integer with halves upward (−0.5 gives 0), unlike
// std::round, which takes halves away from zero.
inline int roundHalfUp(double value) {
    return static_cast<int>(std::floor(value + 0.5));
}
