/*
 * Shows a square button holding a small picture, or a plus sign while it has none. setImage
 * remembers the data URL and hands the decoding to a worker thread; the result comes back on the
 * button's own thread, where it is kept only if m_url is still the same. paintEvent draws from
 * m_url and m_thumbnail alone, so each change to them is followed by update().
 */
#include "pose_slot_button.h"

#include "shell/look.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

namespace {

constexpr int kPlusPx = 20;
// A stored picture is small; one claiming more is not decoded.
constexpr int kDecodeLimitMb = 16;

// The picture of a data URL made by the cut-out, at most the thumbnail's side.
QImage decodeThumbnail(const QString& dataUrl, qreal ratio) {
    // Without a comma this is -1 and the whole text is decoded from position 0; the check below
    // then rejects it.
    const qsizetype comma = dataUrl.indexOf(u',');
    auto bytes = QByteArray::fromBase64Encoding(QStringView(dataUrl).sliced(comma + 1).toLatin1(),
                                                QByteArray::AbortOnBase64DecodingErrors);
    if (comma < 0 || !bytes)
        return {};
    QBuffer buffer(&bytes.decoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // At four bytes a pixel, 16 MB is room for 2048 × 2048.
    reader.setAllocationLimit(kDecodeLimitMb);
    const int side = qRound(PoseSlotButton::kThumbnailSide * ratio);
    // Larger pictures are scaled while being read, with their shape kept: for a side of 100, 400 ×
    // 200 becomes 100 × 50. Smaller ones are not enlarged.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > side || size.height() > side))
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    QImage image = reader.read();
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
    m_thumbnail = QImage();
    update();
    if (dataUrl.isEmpty())
        return;
    // The pixel ratio is read here, on the widget's thread, and passed by value; the worker never
    // touches the button.
    QtConcurrent::run(decodeThumbnail, dataUrl, devicePixelRatioF())
        .then(this, [this, dataUrl](const QImage& image) {
            // Another picture was set while this one was being decoded.
            if (dataUrl != m_url)
                return;
            m_thumbnail = image;
            update();
        });
}

void PoseSlotButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Half a pixel in, so the one-pixel outline falls on whole pixels inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(rect(), look::kBorder);
    QPen pen(look::kAccent, 1, m_hovered || hasFocus() ? Qt::SolidLine : Qt::DashLine);
    painter.setPen(pen);
    painter.drawRect(box);
    // With a URL but no thumbnail, while decoding or after it failed, neither picture nor plus is
    // drawn.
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
