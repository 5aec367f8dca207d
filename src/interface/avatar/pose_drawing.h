#pragma once

#include <QImage>

#include <optional>

// Drawing one frame of a synthesized sheet. Every surface here is
// QImage::Format_ARGB32_Premultiplied.

// Width of the dark outline around a pose, in pixels.
inline constexpr int kOutlineWidth = 4;

// A change of colour applied to a whole cell: darken multiplies R, G and B by `amount`; whiten
// moves them towards 255 by `amount` (1 gives a white silhouette).
struct Tint {
    enum class Kind { Darken, Whiten };
    Kind kind;
    double amount;
};

// `image` scaled by `scale` (each side rounded, at least 1) with smooth resampling; with
// `outline`, inside a 4-pixel margin filled with a dark outline around the figure.
QImage scalePose(const QImage& image, double scale, bool outline);

// Draws `pose` into `cell`, a transparent square: centred horizontally, its bottom 2 units of
// 4 pixels above the cell's bottom, raised by one unit per step of negative `lift`. `squash`
// scales the pose's height only, keeping its bottom in place. The tint covers every visible pixel
// of the cell.
void placeInCell(QImage& cell, const QImage& pose, int lift = 0, double squash = 1,
                 std::optional<Tint> tint = std::nullopt);

// The first `count` (1 to 3) of the three light dots at the top right of a focus frame.
void addFocusDots(QImage& cell, int count);
