#pragma once

#include "guarded.h"

// Where the main window's content area is on screen, in physical pixels, and its scale factor.
struct GeometrySnapshot {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double scale = 0;  // 0: not read yet
};

class WindowGeometry : public Guarded<GeometrySnapshot> {};
