#include "window_placement.h"

#include "anchor_store.h"
#include "clock.h"
#include "interface_logging.h"
#include "monitor.h"
#include "pixel_rounding.h"
#include "window_port.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Device-independent pixels.
constexpr int kMascotGap = 4;  // between the mascot and the window's bottom (top when below)
constexpr int kBubblesBelowZone = 260;
constexpr int kSideMargin = 24;
constexpr int kMinWidth = 344;
constexpr int kRoomAboveSprite = 340;  // bubble, menu and panels
// Physical pixels.
constexpr int kFirstPlacementRightGap = 24;
constexpr int kAnchorTolerance = 64;

constexpr quint64 kPressTimeoutMs = 1500;
constexpr quint64 kDragIdleMs = 300;
// The system's move loop may report the window's last move a moment after the button is let go.
constexpr quint64 kReleaseGraceMs = 150;
constexpr quint64 kPaintWaitMs = 50;

// Sprite sizes come out of divisions: float noise just above a whole pixel is no extra pixel.
int roundUp(qreal value) {
    return static_cast<int>(std::ceil(value - 1e-6));
}

// A stored bottom-centre is usable near any monitor; at the top it must lie well inside, so the
// window does not end up above the screen.
bool isOnAnyMonitor(QPoint point, const QList<Monitor>& monitors) {
    return std::any_of(monitors.begin(), monitors.end(), [point](const Monitor& monitor) {
        const QRect& r = monitor.rect;
        return r.x() - kAnchorTolerance <= point.x() &&
               point.x() <= r.x() + r.width() + kAnchorTolerance &&
               r.y() + kAnchorTolerance <= point.y() &&
               point.y() <= r.y() + r.height() + kAnchorTolerance;
    });
}

QString cannotMove(QPoint position) {
    return QStringLiteral("could not move the window to %1, %2")
        .arg(position.x())
        .arg(position.y());
}

QString cannotRead() {
    return QStringLiteral("could not read the window's position and size");
}

}  // namespace

WindowPlacement::WindowPlacement(WindowPort& port, AnchorStore& store, Clock& clock)
    : m_port(port),
      m_store(store),
      m_dragEndTimer(clock.createTimer()),
      m_paintTimer(clock.createTimer()) {
    QObject::connect(&m_port, &WindowPort::painted, this, [this] { finishPaintWait(); });
    QObject::connect(&m_port, &WindowPort::mouseReleased, this, [this] { letGo(); });
    QObject::connect(&m_port, &WindowPort::mouseMovedWithoutButton, this, [this] { letGo(); });
    // A change comes as several notifications at once: one check follows them all.
    QObject::connect(&m_port, &WindowPort::monitorsChanged, this, [this] {
        if (std::exchange(m_monitorsCheckQueued, true))
            return;
        enqueuePlacement(QStringLiteral("keep on the monitors"), [this](const Done& done) {
            m_monitorsCheckQueued = false;
            keepOnMonitors(done);
        });
    });
}

WindowPlacement::~WindowPlacement() {
    m_port.setPointerTracking(false);
}

void WindowPlacement::restoreWindowPlacement(std::optional<qreal> spriteSize,
                                             std::function<void()> finished) {
    enqueuePlacement(
        QStringLiteral("restore"),
        [this, spriteSize](const Done& done) {
            // Measured at the size it keeps, the window lands where the first placement means.
            if (spriteSize && !m_port.setSize(windowSizeFor(*spriteSize))) {
                done(QStringLiteral("could not size the window for its sprite"));
                return;
            }
            restore(done);
        },
        std::move(finished));
}

void WindowPlacement::resizeWindowToSprite(qreal spriteSize) {
    enqueuePlacement(QStringLiteral("resize"),
                     [this, spriteSize](const Done& done) { resize(spriteSize, done); });
}

void WindowPlacement::beginMascotDrag() {
    m_dragging = true;
    m_letGo = false;
    ++m_drag;
    m_port.setPointerTracking(true);
    m_dragEndTimer->start(kPressTimeoutMs, [this] { checkDragEnd(); });
}

// The window heard nothing for a while. Some window managers report no moves at all while their
// move loop runs, so quiet alone does not end a drag: the button must be up too.
void WindowPlacement::checkDragEnd() {
    const QPointer<QObject> alive(this);
    m_port.askPrimaryButtonHeld([this, alive, drag = m_drag](bool held) {
        if (!alive || !m_dragging || drag != m_drag)
            return;
        if (held)
            m_dragEndTimer->start(kDragIdleMs, [this] { checkDragEnd(); });
        else
            letGo();
    });
}

// The button is up. The system's move loop may report where it left the window only a moment
// later, so the drag takes moves a little longer before it ends.
void WindowPlacement::letGo() {
    m_port.setPointerTracking(false);
    if (!m_dragging)
        return;
    m_letGo = true;
    m_dragEndTimer->start(kReleaseGraceMs, [this] { endMascotDrag(); });
}

QMetaObject::Connection WindowPlacement::watchWindowMoves() {
    return connect(&m_port, &WindowPort::moved, this,
                   [this](QPoint position) { onWindowMoved(position); });
}

void WindowPlacement::enqueuePlacement(QString name, Operation operation,
                                       std::function<void()> finished) {
    m_queue.push_back({std::move(name), std::move(operation), std::move(finished)});
    if (!m_placing)
        runNextPlacement();
}

void WindowPlacement::runNextPlacement() {
    if (m_queue.empty()) {
        m_placing = false;
        return;
    }
    m_placing = true;
    Queued next = std::move(m_queue.front());
    m_queue.pop_front();
    next.operation([this, name = next.name, finished = next.finished](const QString& failure) {
        if (!failure.isEmpty())
            qCWarning(lcPlacement).noquote() << "window placement" << name << "failed:" << failure;
        if (finished)
            finished();
        runNextPlacement();
    });
}

void WindowPlacement::restore(const Done& done) {
    const auto size = m_port.outerSize();
    if (!size) {
        done(cannotRead());
        return;
    }
    m_windowSize = *size;
    const int width = m_windowSize.width();
    const int height = m_windowSize.height();

    const auto stored = m_store.load();
    if (stored && isOnAnyMonitor(*stored, m_port.monitors())) {
        m_anchor = *stored - QPoint(roundHalfUp(width / 2.0), height);
    } else if (const auto primary = m_port.primaryMonitor()) {
        // Bottom-right corner, resting on the taskbar.
        const QRect& area = primary->workArea;
        m_anchor = QPoint(area.x() + area.width() - width - kFirstPlacementRightGap,
                          area.y() + area.height() - height);
    } else {
        done({});  // the window stays where it was opened
        return;
    }
    done(m_port.setPosition(*m_anchor) ? QString() : cannotMove(*m_anchor));
}

// Physical pixels: room for the sprite and, above it, for bubbles, menu and panels.
QSize WindowPlacement::windowSizeFor(qreal spriteSize) const {
    const qreal ratio = m_port.devicePixelRatio();
    const int side = roundUp(spriteSize);
    return {roundHalfUp(std::max(kMinWidth, side + kSideMargin) * ratio),
            roundHalfUp((side + kRoomAboveSprite) * ratio)};
}

void WindowPlacement::resize(qreal spriteSize, const Done& done) {
    m_spriteSize = spriteSize;
    const QSize wanted = windowSizeFor(spriteSize);

    const auto position = m_port.outerPosition();
    const auto size = m_port.outerSize();
    if (!position || !size) {
        done(cannotRead());
        return;
    }
    if (!m_anchor)
        m_anchor = *position;
    if (wanted != *size) {
        // The bottom-centre, and with it the mascot, stays where it was.
        const QPoint anchor =
            *m_anchor + QPoint(roundHalfUp((size->width() - wanted.width()) / 2.0),
                               size->height() - wanted.height());
        if (!m_port.setSize(wanted)) {
            done(QStringLiteral("could not resize the window to %1 x %2")
                     .arg(wanted.width())
                     .arg(wanted.height()));
            return;
        }
        m_anchor = anchor;
        m_windowSize = wanted;
        const QPoint target = anchor + m_offset;
        if (!m_port.setPosition(target)) {
            done(cannotMove(target));
            return;
        }
        saveWindowAnchor();
    }
    settleWindow(done);
}

void WindowPlacement::settleWindow(const Done& done) {
    // Nothing moves the window against the user's drag.
    if (m_dragging) {
        done({});
        return;
    }
    const auto position = m_port.outerPosition();
    const auto size = m_port.outerSize();
    if (!position || !size) {
        done(cannotRead());
        return;
    }
    m_windowSize = *size;
    if (!m_anchor)
        m_anchor = *position;
    const QPoint anchor = *m_anchor;
    const int width = m_windowSize.width();
    const qreal ratio = m_port.devicePixelRatio();

    // The mascot's top edge as it stands at the anchor with the bubbles above it.
    const int mascotTop =
        anchor.y() + m_windowSize.height() - roundHalfUp((m_spriteSize + kMascotGap) * ratio);

    QPoint shift;
    bool flip = false;
    const QList<Monitor> monitors = m_port.monitors();
    // The full rectangle, not the work area: the window may overlap the taskbar.
    if (const Monitor* monitor =
            nearestMonitor(monitors, QPointF(anchor.x() + width / 2.0, mascotTop))) {
        const int left = monitor->rect.x();
        const int right = left + monitor->rect.width();
        const int top = monitor->rect.y();
        if (anchor.x() < left)
            shift.setX(left - anchor.x());
        else if (anchor.x() + width > right)
            shift.setX(right - (anchor.x() + width));
        if ((mascotTop - top) / ratio < kBubblesBelowZone) {
            // The window's top edge goes 4 pixels above the mascot's top edge.
            flip = true;
            shift.setY(mascotTop - roundHalfUp(kMascotGap * ratio) - anchor.y());
        } else if (anchor.y() < top) {
            shift.setY(top - anchor.y());
        }
    }

    // At fractional ratios some physical positions cannot be had; the window stands as near as
    // it can, and that counts as there.
    const QPoint target = anchor + shift;
    if (m_port.reachablePosition(target) == *position && flip == m_below) {
        applyWindowOffset(*position);
        done({});
        return;
    }
    jump(*position, target, flip, done);
}

// The user's place is the stored one (or, before any is stored, the anchor): taken again once the
// mascot fits whole in a work area there, as when an unplugged monitor is back. Otherwise the
// anchor moves as little as it takes into the work area nearest to the mascot. The stored place
// is left as it is.
void WindowPlacement::keepOnMonitors(const Done& done) {
    if (m_dragging || !m_anchor) {
        done({});  // the drag's end or the start-up placement places the window
        return;
    }
    const auto size = m_port.outerSize();
    if (!size) {
        done(cannotRead());
        return;
    }
    m_windowSize = *size;
    QList<Monitor> workAreas = m_port.monitors();
    if (workAreas.isEmpty()) {
        done({});
        return;
    }
    for (Monitor& monitor : workAreas)
        monitor.rect = monitor.workArea;

    const auto stored = m_store.load();
    const QPoint home =
        stored ? *stored - QPoint(roundHalfUp(m_windowSize.width() / 2.0), m_windowSize.height())
               : *m_anchor;
    const QRect mascot = mascotAt(home);
    const bool whole = std::any_of(workAreas.begin(), workAreas.end(),
                                   [&](const Monitor& m) { return m.workArea.contains(mascot); });
    QPoint anchor = home;
    if (!whole) {
        const QRect area = nearestMonitor(workAreas, QRectF(mascot).center())->workArea;
        // Too large a mascot keeps its left and top edges inside.
        const int x =
            std::max(area.left(), std::min(mascot.x(), area.x() + area.width() - mascot.width()));
        const int y =
            std::max(area.top(), std::min(mascot.y(), area.y() + area.height() - mascot.height()));
        anchor += QPoint(x, y) - mascot.topLeft();
    }
    if (anchor != *m_anchor)
        qCInfo(lcPlacement) << "monitors changed: the mascot moves from" << *m_anchor << "to"
                            << anchor;
    m_anchor = anchor;
    settleWindow(done);
}

// The mascot's rectangle on screen, physical pixels, with the window at `anchor`: centred, 4
// pixels above the window's bottom edge.
QRect WindowPlacement::mascotAt(QPoint anchor) const {
    const qreal ratio = m_port.devicePixelRatio();
    const int side = std::max(1, roundHalfUp(m_spriteSize * ratio));
    return QRect(
        anchor.x() + roundHalfUp((m_windowSize.width() - side) / 2.0),
        anchor.y() + m_windowSize.height() - roundHalfUp((m_spriteSize + kMascotGap) * ratio), side,
        side);
}

// Moves the window with the stage hidden from two paints before the move until two paints after
// the new layout, so the mascot never shows at a wrong place.
void WindowPlacement::jump(QPoint from, QPoint target, bool flip, const Done& done) {
    m_moving = true;
    applyWindowOffset(from);
    afterPaints(2, [this, from, target, flip, done] {
        m_below = flip;
        if (!m_port.setPosition(target)) {
            // Show the stage again rather than leave the mascot invisible.
            endJump(from);
            done(cannotMove(target));
            return;
        }
        const auto landed = m_port.outerPosition();
        if (!landed) {
            endJump(target);
            done(cannotRead());
            return;
        }
        applyWindowOffset(*landed);
        afterPaints(2, [this, landed = *landed, done] {
            done(endJump(landed) ? QString() : cannotRead());
        });
    });
}

// Shows the stage again, laid out for where the window stands; false when that could not be read.
bool WindowPlacement::endJump(QPoint fallback) {
    m_moving = false;
    const auto position = m_port.outerPosition();
    applyWindowOffset(position.value_or(fallback));
    return position.has_value();
}

void WindowPlacement::applyWindowOffset(QPoint position) {
    if (!m_anchor)
        m_anchor = position;
    m_offset = position - *m_anchor;
    const qreal ratio = m_port.devicePixelRatio();
    const qreal offsetY = m_offset.y() / ratio;

    // The mascot is shifted back to the anchor as far as its window reaches, never beyond: a
    // window the system moved far off (its monitor went away) would otherwise show it cut off.
    const qreal sideRoom = std::max<qreal>(0, (m_windowSize.width() / ratio - m_spriteSize) / 2);
    const qreal roomAbove =
        std::max<qreal>(0, m_windowSize.height() / ratio - m_spriteSize - kMascotGap);

    StageLayout layout;
    layout.x = std::clamp(-m_offset.x() / ratio, -sideRoom, sideRoom);
    layout.under = m_below ? 0 : std::clamp<qreal>(offsetY, 0, roomAbove);
    layout.top =
        std::max<qreal>(0, m_windowSize.height() / ratio - m_spriteSize - kMascotGap - offsetY);
    layout.below = m_below;
    layout.hidden = m_moving;
    emit stageLayoutChanged(layout);
}

// Done at the window's next paint, or after 50 ms when none comes.
void WindowPlacement::nextPaint(std::function<void()> painted) {
    m_paintDone = std::move(painted);
    m_paintTimer->start(kPaintWaitMs, [this] { finishPaintWait(); });
    m_port.requestPaint();
}

void WindowPlacement::afterPaints(int count, std::function<void()> then) {
    if (count == 0) {
        then();
        return;
    }
    nextPaint([this, count, then = std::move(then)]() mutable {
        afterPaints(count - 1, std::move(then));
    });
}

void WindowPlacement::finishPaintWait() {
    m_paintTimer->stop();
    if (auto painted = std::exchange(m_paintDone, nullptr))
        painted();
}

void WindowPlacement::saveWindowAnchor() {
    if (m_anchor)
        m_store.save(*m_anchor +
                     QPoint(roundHalfUp(m_windowSize.width() / 2.0), m_windowSize.height()));
}

void WindowPlacement::endMascotDrag() {
    m_dragEndTimer->stop();
    m_port.setPointerTracking(false);
    if (!m_dragging)
        return;
    m_dragging = false;
    saveWindowAnchor();
    enqueuePlacement(QStringLiteral("settle after a drag"),
                     [this](const Done& done) { settleWindow(done); });
}

void WindowPlacement::onWindowMoved(QPoint position) {
    if (!m_dragging) {
        // The system or the window's own placement moved it: the anchor stays, the mascot is
        // shifted back to it.
        applyWindowOffset(position);
        return;
    }
    // The offset stays as it was, so the layout needs no update.
    m_anchor = position - m_offset;
    if (m_letGo)
        m_dragEndTimer->start(kReleaseGraceMs, [this] { endMascotDrag(); });
    else
        m_dragEndTimer->start(kDragIdleMs, [this] { checkDragEnd(); });
}
