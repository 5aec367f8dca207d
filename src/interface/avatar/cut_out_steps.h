#pragma once

#include <QImage>
#include <QRect>

#include <array>
#include <optional>

// The steps that take a plain background away from a picture. Each works in place on an image in
// QImage::Format_RGBA8888 (not premultiplied).

// A background colour as R, G, B and alpha; its channels may end in .5. A background whose alpha
// is below 20 is clear: the colour under it means nothing, and only the clear pixels around the
// character are background then.
using BackgroundColour = std::array<double, 4>;

// The background estimated from four samples 2 pixels in from the corners (nearer the edge in a
// picture too small for that): per channel, the mean of the middle two of the four values, so one
// odd corner is ignored.
BackgroundColour estimateBackground(const QImage& image);

// Largest minus smallest of R, G and B: above 150 an opaque background is a coloured screen
// rather than white, grey or black.
bool isColourfulBackground(const BackgroundColour& background);

// Clears the background reachable from the border: pixels with alpha below 20 or, on an opaque
// background, within `tolerance` of `background` (largest difference of R, G or B), connected to
// the border through such pixels. Enclosed patches stay.
void clearBorderBackground(QImage& image, const BackgroundColour& background, int tolerance);

// Clears every pixel within `tolerance` of `background`, wherever it lies.
void clearBackgroundEverywhere(QImage& image, const BackgroundColour& background, int tolerance);

// Clears every blob of visible pixels (4-connected) smaller than 1 % of the largest one.
void removeSmallComponents(QImage& image);

// Takes a coloured background's tint off the character: its dominant channel is lowered to the
// larger of the other two on the three outermost rings of visible pixels, and everywhere it
// exceeds that by more than 40.
void removeColourSpill(QImage& image, const BackgroundColour& background);

// The smallest rectangle holding every pixel with alpha above 0; none when there is none. Takes
// any 32-bit format with alpha.
std::optional<QRect> alphaBounds(const QImage& image);
