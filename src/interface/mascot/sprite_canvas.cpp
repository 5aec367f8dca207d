#include "sprite_canvas.h"

#include <QPainter>

SpriteCanvas::SpriteCanvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void SpriteCanvas::setPixelSize(QSize size) {
    if (size == m_image.size())
        return;
    m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
    updateGeometry();
    update();
}

QSize SpriteCanvas::sizeHint() const {
    return (QSizeF(m_image.size()) / devicePixelRatioF()).toSize();
}

void SpriteCanvas::paintEvent(QPaintEvent*) {
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_smoothing);
    // The widget is sized to the image at the device pixel ratio, so this is a one-to-one copy
    // unless the owner chose another size.
    painter.drawImage(rect(), m_image);
}
