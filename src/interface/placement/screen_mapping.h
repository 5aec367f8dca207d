#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Qt's device-independent desktop keeps every screen's top-left corner at its physical place and
// divides only the screen's extent by its device pixel ratio. A point therefore converts about
// the origin of the screen it lies on; on a single screen at (0, 0) that is a plain scaling.
struct ScreenScale {
    QRect geometry;  // device-independent, as QScreen::geometry() gives it
    qreal ratio = 1;
};

QPoint toPhysical(QPoint logical, const ScreenScale& screen);
QPoint toLogical(QPoint physical, const ScreenScale& screen);
QRect toPhysical(const QRect& logical, const ScreenScale& screen);

// The screen a device-independent or a physical point lies on; `fallback` when it is on none.
const ScreenScale& screenAtLogical(QPoint logical, const QList<ScreenScale>& screens,
                                   const ScreenScale& fallback);
const ScreenScale& screenAtPhysical(QPoint physical, const QList<ScreenScale>& screens,
                                    const ScreenScale& fallback);
