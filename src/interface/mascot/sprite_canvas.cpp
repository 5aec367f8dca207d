#include "sprite_canvas.h"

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

void SpriteCanvas::setFrames(QList<QImage> frames, QRect art) {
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
        repaint(changed);
        return;
    }
    // In this widget's pixels, grown by one for rounding at fractional sizes.
    repaint(QRectF(changed.x() * toWidget, changed.y() * toWidget, changed.width() * toWidget,
                   changed.height() * toWidget)
                .toAlignedRect()
                .adjusted(-1, -1, 1, 1));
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
