#include "sprite_canvas.h"

#include "window_frames.h"

#include <QPainter>

namespace {

// The rectangle around every pixel of `art` where two frames differ, in frame pixels. One
// rectangle, not several around the parts that changed: each rectangle repainted costs a pass
// through Qt's painting and a request to the window system of its own, more than the unchanged
// pixels between the parts.
QRect changedRect(const QImage& a, const QImage& b, QRect art) {
    if (a.format() != b.format() || a.depth() != 32 || a.size() != b.size())
        return art;
    QRect changed;
    for (int y = art.top(); y <= art.bottom(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        int left = art.left();
        int right = art.right();
        while (left <= right && rowA[left] == rowB[left])
            ++left;
        while (right >= left && rowA[right] == rowB[right])
            --right;
        if (left <= right)
            changed = changed.united(QRect(left, y, right - left + 1, 1));
    }
    return changed;
}

}  // namespace

SpriteCanvas::SpriteCanvas(QWidget* parent, Backdrop backdrop)
    : QWidget(parent), m_backdrop(backdrop) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    // With nothing behind, every pixel is painted, so nothing behind needs painting first: the
    // widgets under it are skipped on every frame.
    setAttribute(Qt::WA_OpaquePaintEvent, backdrop == Backdrop::Nothing);
}

SpriteCanvas::~SpriteCanvas() = default;

void SpriteCanvas::setKeptByWindowSystem(bool kept) {
    m_keptByWindowSystem = kept;
    if (!kept)
        m_kept.reset();
}

void SpriteCanvas::setFrames(QList<QImage> frames, QRect art) {
    if (m_kept)
        m_kept->clear();
    const bool resized = pixelSize() != (frames.isEmpty() ? QSize(0, 0) : frames[0].size());
    m_frames = std::move(frames);
    // Marked once with the ratio they are drawn at, so that a paint copies them as they are.
    for (QImage& frame : m_frames)
        frame.setDevicePixelRatio(devicePixelRatioF());
    m_frame = 0;
    m_art = art;
    // What changes from each frame to the next, and back: animations step by one either way.
    m_changes.clear();
    if (m_frames.size() > 1) {
        for (qsizetype i = 0; i < m_frames.size(); ++i)
            m_changes.append(changedRect(m_frames[i], m_frames[(i + 1) % m_frames.size()], art));
    }
    if (resized)
        updateGeometry();
    update();
}

void SpriteCanvas::showFrame(int index) {
    if (index == m_frame || m_frames.isEmpty())
        return;
    const qsizetype count = m_frames.size();
    QRect changed = m_art;
    if ((m_frame + 1) % count == index)
        changed = m_changes.value(m_frame);
    else if ((index + 1) % count == m_frame)
        changed = m_changes.value(index);
    m_frame = index;
    if (changed.isEmpty())
        return;
    // Painted at once rather than through a posted update request: the frame's timer has woken
    // the event loop already, and the request would cost every frame a second pass through it.
    // One rectangle is a plain copy; a region of several would be blended span by span.
    const qreal toWidget = qreal(width()) / pixelSize().width();
    if (toWidget == 1.0) {
        if (!showKept(changed))
            repaint(changed);
        return;
    }
    // In this widget's pixels, grown by one for rounding at fractional sizes.
    repaint(QRectF(changed.x() * toWidget, changed.y() * toWidget, changed.width() * toWidget,
                   changed.height() * toWidget)
                .toAlignedRect()
                .adjusted(-1, -1, 1, 1));
}

// The frame on show copied over the window by the window system itself, where it keeps the frames;
// false when the frame must be painted instead. The toolkit's own copy of the window then holds an
// older frame, so whenever the window system asks for the window again the whole canvas is
// painted anew.
bool SpriteCanvas::showKept(QRect changed) {
    if (!m_keptByWindowSystem || m_backdrop != Backdrop::Nothing || !isVisible())
        return false;
    const QRect shown = shownInWindow();
    if (shown.isEmpty())
        return false;
    // In the window's device pixels, where a frame pixel is one of them.
    const qreal ratio = devicePixelRatioF();
    const QPointF origin = QPointF(mapTo(window(), QPoint(0, 0))) * ratio;
    const QPoint at = origin.toPoint();
    if (QPointF(at) != origin)
        return false;
    const QRect source =
        changed & QRect(QPointF(shown.topLeft() * ratio - origin).toPoint(), shown.size() * ratio);
    if (source.isEmpty())
        return true;
    const WId window = this->window()->internalWinId();
    if (!window)
        return false;
    if (!m_kept || m_keptWindow != window) {
        m_kept = std::make_unique<platform::WindowFrames>(window, [this] { update(); });
        m_keptWindow = window;
    }
    const QImage& frame = m_frames[m_frame];
    return m_kept->show(m_frame,
                        {frame.constBits(), frame.width(), frame.height(),
                         int(frame.bytesPerLine())},
                        {source.x(), source.y(), source.width(), source.height()},
                        at.x() + source.x(), at.y() + source.y());
}

// Where the canvas shows in its window, in the window's coordinates: inside every parent, and
// empty when a visible widget painted after it covers any of it.
QRect SpriteCanvas::shownInWindow() const {
    for (const QObject* child : children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget && !widget->isWindow() && widget->isVisible())
            return {};
    }
    QRect shown = rect().translated(mapTo(window(), QPoint(0, 0)));
    for (const QWidget* child = this; !child->isWindow(); child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        const QPoint parentAt = parent->mapTo(window(), QPoint(0, 0));
        shown &= parent->rect().translated(parentAt);
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(child) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings[i]);
            if (above && !above->isWindow() && above->isVisible() &&
                above->geometry().translated(parentAt).intersects(shown))
                return {};
        }
    }
    return shown;
}

QSize SpriteCanvas::sizeHint() const {
    return (QSizeF(pixelSize()) / devicePixelRatioF()).toSize();
}

void SpriteCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage frame = image();
    if (m_backdrop == Backdrop::Nothing) {
        // Copied, not blended: every pixel is replaced, transparent ones included, as the opaque
        // paint promises.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (frame.isNull()) {
            painter.fillRect(rect(), Qt::transparent);
            return;
        }
    } else if (frame.isNull()) {
        return;
    }
    // The widget is normally sized to the frame at the device pixel ratio: then this is a plain
    // copy on this thread; resampling would wake Qt's worker threads on every frame.
    if (frame.devicePixelRatio() == devicePixelRatioF() &&
        QSizeF(size()) * devicePixelRatioF() == QSizeF(frame.size())) {
        painter.drawImage(QPointF(0, 0), frame);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_smoothing);
    painter.drawImage(QRectF(rect()), frame, QRectF(frame.rect()));
}
