#pragma once

#include "fake_window_port.h"
#include "manual_clock.h"
#include "memory_anchor_store.h"
#include "placement/stage_layout.h"
#include "placement/window_placement.h"
#include "qt_printers.h"

#include <QPointF>

#include <algorithm>
#include <functional>

// A placement on a fake 1920 x 1080 primary monitor whose taskbar takes the bottom 48 pixels,
// with a window of 344 x 468 physical pixels at (100, 100) and every layout it publishes.
struct PlacementRig {
    static inline const Monitor kMonitor{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1032)};

    FakeWindowPort port;
    MemoryAnchorStore store;
    ManualClock clock;
    WindowPlacement placement{port, store, clock};
    std::vector<StageLayout> layouts;
    QMetaObject::Connection moves;

    explicit PlacementRig(qreal ratio = 1) {
        port.ratio = ratio;
        port.monitorList = {kMonitor};
        port.primary = kMonitor;
        QObject::connect(&placement, &WindowPlacement::stageLayoutChanged, &placement,
                         [this](const StageLayout& layout) {
                             layouts.push_back(layout);
                             port.log.push_back(std::string("layout") +
                                                (layout.hidden ? " hidden" : "") +
                                                (layout.below ? " below" : ""));
                         });
        moves = placement.watchWindowMoves();
    }

    // Start-up as the shell does it: restore, then fit the window to the sprite.
    void start(qreal spriteSize = 128) {
        placement.restoreWindowPlacement();
        placement.resizeWindowToSprite(spriteSize);
        port.paintAll();
        port.log.clear();
        layouts.clear();
        store.saves.clear();
    }

    // After the button is up, moves are still taken this long.
    static constexpr int kLetGoMs = 150;
    // Quiet for 300 ms with the button up: the drag ends after the grace for a late last move.
    static constexpr int kQuietEndMs = 300 + kLetGoMs;

    // The user drops the window at `to` and lets go; the drag ends once the window is quiet.
    void dragTo(QPoint to) {
        placement.beginMascotDrag();
        port.moveBySystem(to);
        clock.advance(kQuietEndMs);
    }
};

// Where the stage puts the mascot's top-left corner on screen, physical pixels.
inline QPointF mascotOnScreen(QPoint window, QSize size, qreal ratio, qreal spriteSize,
                              const StageLayout& layout) {
    const qreal left = (size.width() / ratio - spriteSize) / 2 + layout.x;
    const qreal top =
        layout.below ? layout.top : size.height() / ratio - 4 - layout.under - spriteSize;
    return QPointF(window) + QPointF(left, top) * ratio;
}

// The same with the window standing at its anchor and the bubbles above the mascot.
inline QPointF mascotAtAnchor(QPoint anchor, QSize size, qreal ratio, qreal spriteSize) {
    return mascotOnScreen(anchor, size, ratio, spriteSize, StageLayout{});
}

// Where the mascot at `spot` is drawn in a window at `window`: as near as the window reaches,
// whole inside it.
inline QPointF mascotWithin(QPointF spot, QPoint window, QSize size, qreal ratio,
                            qreal spriteSize) {
    const qreal side = spriteSize * ratio;
    return QPointF(std::clamp(spot.x(), qreal(window.x()), window.x() + size.width() - side),
                   std::clamp(spot.y(), qreal(window.y()), window.y() + size.height() - side));
}
