#pragma once

#include "stage_layout.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class AnchorStore;
class Clock;
class Timer;
class WindowPort;

// Keeps the mascot's window where the user put it, across restarts and size changes, keeps it
// inside its monitor and flips the bubbles below the mascot near the top of a screen.
//
// The anchor is the window's home top-left corner, set by start-up placement and by the user's
// drags. When the window has to stand elsewhere, the difference (the offset) is undone inside the
// window through the published StageLayout, so the mascot itself stays at the anchor.
// When monitors come or go, or change their size, scale or work area, the mascot is kept whole
// inside the work area of a present monitor: at the user's place where that can be had, else at
// the nearest place where it can.
// Window values are physical pixels; layout values are device-independent pixels.
class WindowPlacement final : public QObject {
    Q_OBJECT
public:
    WindowPlacement(WindowPort& port, AnchorStore& store, Clock& clock);
    ~WindowPlacement() override;

    // Start-up placement, queued: the stored anchor when it is still on a monitor, else the
    // bottom-right corner of the primary work area. Given the first sprite size, the window takes
    // its size for that sprite first. `finished` runs when it is over, also after a failure;
    // resize only after that.
    void restoreWindowPlacement(std::optional<qreal> spriteSize = std::nullopt,
                                std::function<void()> finished = {});
    // Queued: fits the window around a sprite of `spriteSize` device-independent pixels, keeping
    // its bottom-centre in place, then settles it.
    void resizeWindowToSprite(qreal spriteSize);
    // The primary button went down on the mascot; the caller starts the system move right after.
    void beginMascotDrag();
    // Follows the window's moved notifications until the returned connection is broken.
    QMetaObject::Connection watchWindowMoves();

    std::optional<QPoint> anchor() const { return m_anchor; }

signals:
    // Where the stage puts the mascot and its bubbles inside the window, after every change.
    void stageLayoutChanged(const StageLayout& layout);

private:
    // Ends a queued operation; a non-empty text says why it failed.
    using Done = std::function<void(const QString& failure)>;
    using Operation = std::function<void(const Done& done)>;
    struct Queued {
        QString name;
        Operation operation;
        std::function<void()> finished;
    };

    void enqueuePlacement(QString name, Operation operation, std::function<void()> finished = {});
    void runNextPlacement();
    void restore(const Done& done);
    void resize(qreal spriteSize, const Done& done);
    QSize windowSizeFor(qreal spriteSize) const;
    void settleWindow(const Done& done);
    void keepOnMonitors(const Done& done);
    QRect mascotAt(QPoint anchor) const;
    void jump(QPoint from, QPoint target, bool flip, const Done& done);
    bool endJump(QPoint fallback);
    void applyWindowOffset(QPoint position);
    void nextPaint(std::function<void()> painted);
    void afterPaints(int count, std::function<void()> then);
    void finishPaintWait();
    void saveWindowAnchor();
    void checkDragEnd();
    void letGo();
    void endMascotDrag();
    void onWindowMoved(QPoint position);

    WindowPort& m_port;
    AnchorStore& m_store;
    std::optional<QPoint> m_anchor;
    QSize m_windowSize{0, 0};
    QPoint m_offset;
    bool m_below = false;
    bool m_moving = false;
    bool m_dragging = false;
    // The button is up; the drag ends once the window's last move has been reported.
    bool m_letGo = false;
    // Counts drags, so that an answer about an earlier one is recognised.
    quint64 m_drag = 0;
    qreal m_spriteSize = 0;
    std::unique_ptr<Timer> m_dragEndTimer;
    std::unique_ptr<Timer> m_paintTimer;
    std::function<void()> m_paintDone;
    std::deque<Queued> m_queue;
    bool m_placing = false;
    bool m_monitorsCheckQueued = false;
};
