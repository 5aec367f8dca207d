/*
 * A square button that shows the picture of a data URL, decoded on a worker thread so the
 * interface does not wait. setImage() records the URL and starts the decoding; the result comes
 * back to the widget's thread and is painted if that URL is still the current one.
 */
#include "pose_slot_button.h"

#include "avatar/image_data_url.h"
#include "shell/kit/look.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

namespace {

constexpr int kPlusPx = 20;

// The picture of a stored data URL, at most the thumbnail's side; none when it does not decode.
QImage decodeThumbnail(const QString& dataUrl, qreal ratio) {
    // Side in physical pixels, so the thumbnail stays sharp on dense screens: ratio 2 doubles it.
    const int side = qRound(PoseSlotButton::kThumbnailSide * ratio);
    QImage image = readDataUrlPicture(dataUrl, side).image;
    if (image.width() > side || image.height() > side)
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    return image;
}

}  // namespace

PoseSlotButton::PoseSlotButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void PoseSlotButton::setImage(const QString& dataUrl) {
    if (dataUrl == m_url)
        return;
    m_url = dataUrl;
    // Dropped at once, so the old picture is never shown for the new URL.
    m_thumbnail = QImage();
    update();
    if (dataUrl.isEmpty())
        return;
    QtConcurrent::run(decodeThumbnail, dataUrl, devicePixelRatioF())
        .then(this, [this, dataUrl](const QImage& image) {
            // If A is replaced by B before A is decoded, A's late result is discarded here.
            if (dataUrl != m_url)
                return;
            m_thumbnail = image;
            update();
        });
}

void PoseSlotButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Half a pixel inwards, so the one-pixel pen, centred on its path, covers the outermost pixels
    // whole.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(rect(), look::kBorder);
    QPen pen(look::kAccent, 1, m_hovered || hasFocus() ? Qt::SolidLine : Qt::DashLine);
    painter.setPen(pen);
    painter.drawRect(box);
    // While decoding, or when it failed, the URL is set but the thumbnail is null: only the frame
    // is drawn, without the plus sign of an empty slot.
    if (!m_thumbnail.isNull()) {
        const QSizeF size = m_thumbnail.deviceIndependentSize();
        const QPointF at((width() - size.width()) / 2, (height() - size.height()) / 2);
        painter.drawImage(at, m_thumbnail);
    } else if (m_url.isEmpty()) {
        painter.setFont(look::font(kPlusPx));
        painter.setPen(look::kMuted);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("+"));
    }
}

void PoseSlotButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PoseSlotButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
