#pragma once

#include <QImage>

// A sheet as it is kept between animations. Pixel art uses few colours: with at most 256 the
// sheet is kept as 8-bit indices into its exact colours, a quarter of the memory of 32-bit
// pixels; with more it stays 32-bit. Frames are drawn from it once per animation, so its form
// costs nothing per tick.
QImage compactSheetImage(const QImage& image);

// `block` when every aligned `block` × `block` square of `image` holds a single colour (pixel art
// drawn `block` times larger than its pixels), so that the image may be kept at one pixel per
// square; else 1.
int uniformBlockSize(const QImage& image, int block);
