#pragma once

#include <QFuture>
#include <QString>

// The outcome of cutting a character out of a picture: a "data:image/webp;base64,…" URL, or an
// empty URL and a Spanish message saying why.
struct CutOutResult {
    QString dataUrl;
    QString error;
};

// Tolerance of the background removal, as the editor's slider offers it.
inline constexpr int kMinCutOutTolerance = 5;
inline constexpr int kMaxCutOutTolerance = 120;
inline constexpr int kDefaultCutOutTolerance = 40;

// Reads the picture at `imagePath` (PNG, JPEG or WebP), removes its plain background and trims it
// to the character. The work runs on a thread pool of its own; cancelling the future stops it at
// its next pass, and a cancelled future has no result.
QFuture<CutOutResult> cutOutCharacter(const QString& imagePath, int tolerance);
