/*
 * Describes the layout that avatar_sheet_synthesis.cpp draws, so the two must change together.
 */
#include "avatar_sheet_manifest.h"

SheetManifest avatarSheetManifest(int cellSide, const QRect& bounds) {
    SheetManifest manifest;
    manifest.frameSize = cellSide;
    manifest.pixelSize = kAvatarSheetPixelSize;
    manifest.bounds = bounds;
    // The first two numbers are the row and its frames: talk fills 4 cells of row 2.
    manifest.animations = {
        {QStringLiteral("idle"), {0, 8, 6, true}},
        {QStringLiteral("focus"), {1, 4, 3, true}},
        {QStringLiteral("talk"), {2, 4, 8, true}},
        {QStringLiteral("evolve"), {3, 8, 10, false}},
    };
    return manifest;
}
