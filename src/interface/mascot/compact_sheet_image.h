#pragma once

#include <QImage>

// A sheet as it is kept between animations. Pixel art uses few colours: with at most 256 the
// sheet is kept as 8-bit indices into its exact colours, a quarter of the memory of 32-bit
// pixels (a 2048 × 1024 sheet takes 2 MiB instead of 8); with more it stays 32-bit. Frames are
// drawn from it once per animation, so its format costs nothing per tick.
QImage compactSheetImage(const QImage& image);
