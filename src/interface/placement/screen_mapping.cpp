/*
 * Converts points and rectangles between logical and physical pixels by scaling the distance from
 * the screen's origin, which is the same in both systems. The lookups choose the screen to convert
 * with.
 */
#include "screen_mapping.h"

#include "pixel_rounding.h"

QPoint toPhysical(QPoint logical, const ScreenScale& screen) {
    const QPoint origin = screen.geometry.topLeft();
    // For a screen at (1920, 0) with ratio 1.5, logical (2020, 10) is (100, 10) from the origin,
    // giving physical (2070, 15).
    const QPoint local = logical - origin;
    return origin +
           QPoint(roundHalfUp(local.x() * screen.ratio), roundHalfUp(local.y() * screen.ratio));
}

QPoint toLogical(QPoint physical, const ScreenScale& screen) {
    const QPoint origin = screen.geometry.topLeft();
    const QPoint local = physical - origin;
    return origin +
           QPoint(roundHalfUp(local.x() / screen.ratio), roundHalfUp(local.y() / screen.ratio));
}

QRect toPhysical(const QRect& logical, const ScreenScale& screen) {
    return QRect(toPhysical(logical.topLeft(), screen),
                 QSize(roundHalfUp(logical.width() * screen.ratio),
                       roundHalfUp(logical.height() * screen.ratio)));
}

// The result refers to an element of `screens` or to `fallback`, so both must outlive its use.
const ScreenScale& screenAtLogical(QPoint logical, const QList<ScreenScale>& screens,
                                   const ScreenScale& fallback) {
    for (const ScreenScale& screen : screens) {
        if (screen.geometry.contains(logical))
            return screen;
    }
    return fallback;
}

const ScreenScale& screenAtPhysical(QPoint physical, const QList<ScreenScale>& screens,
                                    const ScreenScale& fallback) {
    for (const ScreenScale& screen : screens) {
        if (toPhysical(screen.geometry, screen).contains(physical))
            return screen;
    }
    return fallback;
}
