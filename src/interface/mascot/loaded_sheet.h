#pragma once

#include "sheet_manifest.h"

#include <QImage>
#include <QRect>

#include <memory>

// A sprite sheet ready to draw from. Never changed once made: the loader's cache and every
// player share it.
struct LoadedSheet {
    SheetManifest manifest;
    // The sheet, possibly kept smaller (see `shrink`) and with 8-bit colour indices.
    QImage image;
    // Each pixel of `image` stands for a square this many pixels wide of the sheet: pixel art
    // drawn in blocks of several pixels is kept at one pixel per block.
    int shrink = 1;

    // The sheet's pixels in `rect` (in the sheet's own size), as premultiplied 32-bit pixels.
    QImage area(const QRect& rect) const;
};

using SheetPtr = std::shared_ptr<const LoadedSheet>;
