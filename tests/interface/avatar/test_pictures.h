#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

// Pictures the avatar tests draw themselves.

// A character on a plain `background`: an orange body with a dark outline, two white eyes with
// dark pupils, and a dark ring on its right side whose hole shows the background (an enclosed
// gap, like the space between an arm and the body). Drawn without antialiasing.
struct TestFigure {
    QImage picture;
    // Where the character's parts lie in `picture`.
    QRect character;
    QPoint eye;
    QPoint ringHole;
    QPoint body;
};
TestFigure drawTestFigure(QColor background, QSize size = QSize(1024, 768));
// The same character over a picture of a background.
TestFigure drawTestFigure(const QImage& background);

// `image` as a "data:image/png;base64,…" URL, as a cut-out pose would be stored (lossless, so
// tests can compare pixels exactly).
QString pngDataUrl(const QImage& image);

// A picture filled with one colour.
QImage filledPicture(QSize size, QColor colour);
