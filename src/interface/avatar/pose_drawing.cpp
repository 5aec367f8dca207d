/*
 * Draws the parts of a sheet frame with QPainter. scalePose resizes a pose and can put an outline
 * behind it, and placeInCell then sets the result into a cell and can tint it. The cell is changed
 * in place, and the tint covers whatever the cell holds at that moment. Focus dots added after
 * placeInCell therefore keep their own colour.
 */
#include "pose_drawing.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr QImage::Format kSurfaceFormat = QImage::Format_ARGB32_Premultiplied;
// The unit of lifts and of the resting height, in sheet pixels.
constexpr int kUnit = 4;
// The character's bottom stands this many units above the cell's bottom at rest.
constexpr int kRestingUnits = 2;
constexpr QColor kOutlineColour(16, 8, 24);
constexpr QColor kFocusDotColour(214, 186, 255);
constexpr int kFocusDotRadius = 4;
constexpr int kFocusDotY = 16;
constexpr std::array<int, 3> kFocusDotInsets{44, 32, 20};

// The eight directions the outline's silhouette is displaced in, every 45°.
constexpr double kDiagonal = kOutlineWidth * 0.70710678118654752;  // × cos 45°
// A diagonal step is about 2.83 pixels along each axis, so all eight copies lie 4 pixels away from
// the figure.
constexpr std::array<QPointF, 8> kOutlineOffsets{
    QPointF(kOutlineWidth, 0),      QPointF(kDiagonal, kDiagonal), QPointF(0, kOutlineWidth),
    QPointF(-kDiagonal, kDiagonal), QPointF(-kOutlineWidth, 0),    QPointF(-kDiagonal, -kDiagonal),
    QPointF(0, -kOutlineWidth),     QPointF(kDiagonal, -kDiagonal)};

// A new QImage has undefined pixels, so it is cleared before anything is blended onto it.
QImage blankSurface(QSize size) {
    QImage surface(size, kSurfaceFormat);
    surface.fill(Qt::transparent);
    return surface;
}

int roundHalfUp(double value) {
    return static_cast<int>(std::floor(value + 0.5));
}

// With an amount of 0.5, Darken turns 100 into 50, and Whiten turns it into 178: 100 + 77.5 is
// 177.5, whose even neighbour is 178.
int tinted(int channel, Tint tint) {
    const double value = tint.kind == Tint::Kind::Darken ? channel * tint.amount
                                                         : channel + (255 - channel) * tint.amount;
    // A channel computed as a fraction: nearest integer, halves to even, within 0..255.
    return static_cast<int>(std::clamp(std::nearbyint(value), 0.0, 255.0));
}

void applyTint(QImage& cell, Tint tint) {
    for (int y = 0; y < cell.height(); ++y) {
        // Each pixel is read as a 32-bit QRgb, so the cell has to be in the premultiplied format
        // of kSurfaceFormat.
        auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
        for (int x = 0; x < cell.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            // Colours are changed as they are, not premultiplied.
            const QRgb straight = qUnpremultiply(line[x]);
            line[x] =
                qPremultiply(qRgba(tinted(qRed(straight), tint), tinted(qGreen(straight), tint),
                                   tinted(qBlue(straight), tint), qAlpha(straight)));
        }
    }
}

}  // namespace

QImage scalePose(const QImage& image, double scale, bool outline) {
    const QSize size(std::max(1, roundHalfUp(image.width() * scale)),
                     std::max(1, roundHalfUp(image.height() * scale)));
    // The margin is added on every side after scaling: a 100 × 50 picture at scale 0.5 becomes 50
    // × 25, or 58 × 33 with the outline.
    const int margin = outline ? kOutlineWidth : 0;
    const QImage scaled = image.convertToFormat(kSurfaceFormat)
                              .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage result = blankSurface(size + QSize(2 * margin, 2 * margin));
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (outline) {
        QImage silhouette = blankSurface(result.size());
        QPainter shape(&silhouette);
        shape.drawImage(margin, margin, scaled);
        // SourceIn keeps the alpha already drawn, so the fill colours just the figure, soft edges
        // included, and not the whole rectangle.
        shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shape.fillRect(silhouette.rect(), kOutlineColour);
        shape.end();
        for (const QPointF& offset : kOutlineOffsets)
            painter.drawImage(offset, silhouette);
    }
    // The figure goes on last, to cover the middle of the displaced silhouettes and leave only
    // their rim showing.
    painter.drawImage(margin, margin, scaled);
    return result;
}

void placeInCell(QImage& cell, const QImage& pose, int lift, double squash,
                 std::optional<Tint> tint) {
    const int side = cell.width();
    const int height = std::max(1, roundHalfUp(pose.height() * squash));
    // The floor puts an odd spare pixel on the right; a pose wider than the cell gets a negative x
    // and is cropped at both sides.
    const int x = static_cast<int>(std::floor((side - pose.width()) / 2.0));
    // For a 100-pixel pose in a 128-pixel cell, y is 20 at rest and 16 with a lift of -1. A squash
    // of 0.9 gives height 90 and y 30, so the bottom stays at 120.
    const int y = side - height - (kRestingUnits - lift) * kUnit;
    QPainter painter(&cell);
    if (height == pose.height()) {
        painter.drawImage(x, y, pose);
    } else {
        painter.drawImage(
            x, y,
            pose.scaled(pose.width(), height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // Painting ends before applyTint writes to the same pixels directly.
    painter.end();
    if (tint)
        applyTint(cell, *tint);
}

void addFocusDots(QImage& cell, int count) {
    QPainter painter(&cell);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFocusDotColour);
    // The limit matches the size of kFocusDotInsets. Insets count from the right edge, so the dots
    // fill from left to right: x is 84, 96 and 108 in a 128-pixel cell.
    for (int dot = 0; dot < std::min(count, 3); ++dot) {
        painter.drawEllipse(QPointF(cell.width() - kFocusDotInsets[dot], kFocusDotY),
                            kFocusDotRadius, kFocusDotRadius);
    }
}
