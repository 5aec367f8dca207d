/*
 * Draws the synthetic character in a fixed order, since each shape overwrites what lies beneath:
 * ring, hole, body, eyes. The colour overload only fills a plain picture and hands it to the image
 * overload, which does the drawing and works out the returned positions from the same geometry.
 */
#include "test_pictures.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

TestFigure drawTestFigure(QColor background, QSize size) {
    return drawTestFigure(filledPicture(size, background));
}

TestFigure drawTestFigure(const QImage& background) {
    QImage picture = background.convertToFormat(QImage::Format_ARGB32);
    const QSize size = picture.size();
    const QPoint centre(size.width() / 2, size.height() / 2);
    const int rx = size.width() / 5;
    const int ry = size.height() / 3;
    const QRect body(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
    const QColor dark(30, 20, 25);

    QPainter painter(&picture);
    // Painted over, not blended: the ring's hole takes the background even when that is clear.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // A ring overlapping the body's right edge: its hole is enclosed by ring and body.
    const int ringRadius = ry / 2;
    // At 1024x768 the body spans x 308 to 715 and the ring radius is 128, so the ring is centred
    // at x 779 and its 64-pixel hole starts just at the body's edge.
    const QPoint ringCentre(body.right() + ringRadius / 2, centre.y());
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark);
    painter.drawEllipse(ringCentre, ringRadius, ringRadius);
    QPainterPath hole;
    hole.addEllipse(ringCentre, ringRadius / 2, ringRadius / 2);
    painter.setClipPath(hole);
    painter.drawImage(0, 0, background);
    painter.setClipping(false);

    painter.setBrush(dark);
    painter.drawEllipse(body);
    painter.setBrush(QColor(230, 120, 40));
    // The inset of 8 pixels leaves the dark outline; like the eye radii, it does not scale with
    // the picture.
    painter.drawEllipse(body.adjusted(8, 8, -8, -8));
    const QPoint eye(centre.x() - rx / 2, centre.y() - ry / 3);
    for (const QPoint& at : {eye, QPoint(centre.x() + rx / 3, eye.y())}) {
        painter.setBrush(dark);
        painter.drawEllipse(at, 34, 34);
        painter.setBrush(Qt::white);
        painter.drawEllipse(at, 28, 28);
        painter.setBrush(dark);
        painter.drawEllipse(at + QPoint(12, 0), 8, 8);
    }
    painter.end();

    const QRect character = body.united(
        QRect(ringCentre - QPoint(ringRadius, ringRadius), QSize(2 * ringRadius, 2 * ringRadius)));
    // The pupil covers 4 to 20 pixels right of the eye's centre, so 10 to the left is sure to be
    // white.
    return {picture, character, eye - QPoint(10, 0), ringCentre,
            QPoint(centre.x(), centre.y() + ry / 2)};
}

QString pngDataUrl(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QImage filledPicture(QSize size, QColor colour) {
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}
