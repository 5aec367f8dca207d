#include "sprite_canvas.h"

#include <QPainter>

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
    if (resized)
        updateGeometry();
    update();
}

void SpriteCanvas::showFrame(int index) {
    if (index == m_frame || m_frames.isEmpty())
        return;
    m_frame = index;
    // The art's rectangle in this widget's pixels, grown by one for rounding at fractional sizes.
    const qreal toWidget = qreal(width()) / pixelSize().width();
    const QRectF art(m_art.x() * toWidget, m_art.y() * toWidget, m_art.width() * toWidget,
                     m_art.height() * toWidget);
    // Painted at once rather than through a posted update request: the frame's timer has woken
    // the event loop already, and the request would cost every frame a second pass through it.
    repaint(art.toAlignedRect().adjusted(-1, -1, 1, 1));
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
