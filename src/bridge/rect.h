#pragma once

#include <QList>

// One interactive rectangle of the interface, in its layout pixels from the window's top-left.
struct Rect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    bool contains(double px, double py) const {
        return x <= px && px <= x + w && y <= py && py <= y + h;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

using RectList = QList<Rect>;
