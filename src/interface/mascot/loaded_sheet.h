#pragma once

#include "sheet_manifest.h"

#include <QImage>

#include <memory>

// A sprite sheet ready to draw from. Never changed once made: the loader's cache and every
// player share it.
struct LoadedSheet {
    SheetManifest manifest;
    QImage image;
};

using SheetPtr = std::shared_ptr<const LoadedSheet>;
