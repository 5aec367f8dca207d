#pragma once

#include <QRect>
#include <QRectF>
#include <QStringView>

// How large the mascot is drawn. Sizes are device-independent pixels unless they say device.
struct MascotScale {
    // Device pixels per sheet pixel: the player's scale.
    double deviceScale = 0;
    // Device-independent pixels per sheet pixel.
    double layoutScale = 0;
    // Side of the square the mascot is shown in: one cell at layoutScale.
    double spriteSize = 0;

    friend bool operator==(const MascotScale&, const MascotScale&) = default;
};

// How much larger a stage is drawn than its art alone would make it.
double stageSizeFactor(QStringView species);

// The scale of crisp art (one sheet pixel per art pixel): whole device pixels when `wanted` is
// close to one, else quarters, never below 1, so pixels stay evenly sized.
double snapCrispScale(double wanted);

// The scale of a sheet with cells of `frameSize` and `pixelSize` sheet pixels per art pixel, for
// a stage of `factor` at `sizePercent` % on a display of `ratio` device pixels per pixel.
MascotScale mascotScale(double factor, double sizePercent, double ratio, int frameSize,
                        int pixelSize);

// The hit box: the rectangle of a cell covering every frame's art, at `layoutScale`.
QRectF hitBoxRect(const QRect& bounds, double layoutScale);
