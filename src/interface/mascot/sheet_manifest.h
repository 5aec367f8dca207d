#pragma once

#include <QByteArray>
#include <QHash>
#include <QRect>
#include <QString>

#include <optional>

// One animation of a sprite sheet: frame i lies in column i of `row`.
struct AnimationSpec {
    int row = 0;
    int frames = 1;
    double fps = 1;
    bool loop = false;
};

// The manifest ("sheet.json") of a sprite sheet: a grid of square cells, 8 columns by 4 rows.
struct SheetManifest {
    // Side of one cell, in sheet pixels.
    int frameSize = 0;
    // Sheet pixels per art pixel; above 1 the sheet is drawn smoothed.
    int pixelSize = 1;
    // Rectangle inside a cell covering the opaque pixels of every frame: the hit box.
    QRect bounds;
    QHash<QString, AnimationSpec> animations;
};

// Columns and rows of every sheet image.
inline constexpr int kSheetColumns = 8;
inline constexpr int kSheetRows = 4;

// The manifest in `json`, or none with the reason in `error`.
std::optional<SheetManifest> parseSheetManifest(const QByteArray& json, QString* error);
