#pragma once

#include "mascot/sheet_manifest.h"

#include <QRect>

// Sheet pixels per art pixel of a sheet drawn from an avatar's poses.
inline constexpr int kAvatarSheetPixelSize = 4;

// The manifest of a sheet drawn from an avatar's poses: cells of `cellSide`, the four standard
// animations (idle, focus, talk, evolve in rows 0 to 3) and `bounds` as the hit box.
SheetManifest avatarSheetManifest(int cellSide, const QRect& bounds);
