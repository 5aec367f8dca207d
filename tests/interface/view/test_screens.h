#pragma once

#include <QPoint>

// These tests run on three offscreen screens side by side (screens.json), so that moving a window
// changes its device pixel ratio as on a desktop with monitors of different scales. A point
// well inside each:
inline constexpr QPoint kOnRatio1{20, 20};
inline constexpr QPoint kOnRatio125{1940, 20};
inline constexpr QPoint kOnRatio15{3476, 20};
