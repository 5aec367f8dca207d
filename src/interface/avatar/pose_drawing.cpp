#include "pose_drawing.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr QImage::Format kSurfaceFormat = QImage::Format_RGBA8888_Premultiplied;
// Outline width and the unit of lifts, in sheet pixels.
constexpr int kUnit = 4;
// The character's bottom stands this many units above the cell's bottom at rest.
constexpr int kRestingUnits = 2;
constexpr QColor kOutlineColour(16, 8, 24);
constexpr QColor kFocusDotColour(214, 186, 255);
constexpr int kFocusDotRadius = 4;
constexpr int kFocusDotY = 16;
constexpr std::array<int, 3> kFocusDotInsets{44, 32, 20};

// The eight directions the outline's silhouette is displaced in, every 45°, 4 pixels long.
constexpr double kDiagonal = 2.8284271247461903;  // 4 × cos 45°
constexpr std::array<QPointF, 8> kOutlineOffsets{QPointF(4, 0),  QPointF(kDiagonal, kDiagonal),
                                                 QPointF(0, 4),  QPointF(-kDiagonal, kDiagonal),
                                                 QPointF(-4, 0), QPointF(-kDiagonal, -kDiagonal),
                                                 QPointF(0, -4), QPointF(kDiagonal, -kDiagonal)};

QImage blankSurface(QSize size) {
    QImage surface(size, kSurfaceFormat);
    surface.fill(Qt::transparent);
    return surface;
}

int roundHalfUp(double value) {
    return static_cast<int>(std::floor(value + 0.5));
}

// A channel computed as a fraction: nearest integer, halves to even, within 0..255.
uchar channel(double value) {
    return static_cast<uchar>(std::clamp(std::nearbyint(value), 0.0, 255.0));
}

void applyTint(QImage& cell, Tint tint) {
    // Colours are changed as they are, not premultiplied.
    QImage straight = cell.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < straight.height(); ++y) {
        uchar* line = straight.scanLine(y);
        for (int x = 0; x < straight.width(); ++x) {
            uchar* pixel = line + 4 * x;
            if (pixel[3] == 0)
                continue;
            for (int c = 0; c < 3; ++c) {
                pixel[c] = tint.kind == Tint::Kind::Darken
                               ? channel(pixel[c] * tint.amount)
                               : channel(pixel[c] + (255 - pixel[c]) * tint.amount);
            }
        }
    }
    cell = straight.convertToFormat(kSurfaceFormat);
}

}  // namespace

QImage scalePose(const QImage& image, double scale, bool outline) {
    const QSize size(std::max(1, roundHalfUp(image.width() * scale)),
                     std::max(1, roundHalfUp(image.height() * scale)));
    const int margin = outline ? kUnit : 0;
    const QImage scaled = image.convertToFormat(kSurfaceFormat)
                              .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage result = blankSurface(size + QSize(2 * margin, 2 * margin));
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (outline) {
        QImage silhouette = blankSurface(result.size());
        QPainter shape(&silhouette);
        shape.drawImage(margin, margin, scaled);
        shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shape.fillRect(silhouette.rect(), kOutlineColour);
        shape.end();
        for (const QPointF& offset : kOutlineOffsets)
            painter.drawImage(offset, silhouette);
    }
    painter.drawImage(margin, margin, scaled);
    return result;
}

QImage placeInCell(const QImage& pose, int cell, int lift, double squash,
                   std::optional<Tint> tint) {
    QImage frame = blankSurface(QSize(cell, cell));
    const int height = std::max(1, roundHalfUp(pose.height() * squash));
    const int x = static_cast<int>(std::floor((cell - pose.width()) / 2.0));
    const int y = cell - height - (kRestingUnits - lift) * kUnit;
    QPainter painter(&frame);
    if (height == pose.height()) {
        painter.drawImage(x, y, pose);
    } else {
        painter.drawImage(
            x, y,
            pose.scaled(pose.width(), height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    painter.end();
    if (tint)
        applyTint(frame, *tint);
    return frame;
}

void addFocusDots(QImage& cell, int count) {
    QPainter painter(&cell);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFocusDotColour);
    for (int dot = 0; dot < std::min(count, 3); ++dot) {
        painter.drawEllipse(QPointF(cell.width() - kFocusDotInsets[dot], kFocusDotY),
                            kFocusDotRadius, kFocusDotRadius);
    }
}
