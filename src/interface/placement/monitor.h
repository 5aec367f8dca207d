#pragma once

#include <QList>
#include <QPointF>
#include <QRect>

// One monitor in physical pixels.
struct Monitor {
    QRect rect;      // the whole screen
    QRect workArea;  // the screen without the taskbar
    bool operator==(const Monitor&) const = default;
};

// The monitor whose full rectangle lies closest to `point` (squared distance, 0 inside); on a tie
// the one listed first. Null when the list is empty.
const Monitor* nearestMonitor(const QList<Monitor>& monitors, QPointF point);
