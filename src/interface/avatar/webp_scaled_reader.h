#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtGlobal>

#include <optional>

// What a WebP file's header says, read without decoding a pixel.
struct WebpLayout {
    QSize size;
    // A lossy picture is decoded a few rows at a time, so at a smaller size it never exists
    // whole; a lossless one is held whole, 4 bytes a pixel at its own size, while it is decoded.
    bool lossless = false;
    bool animated = false;
};

// None when `data` is not a WebP file whose header libwebp can read.
std::optional<WebpLayout> readWebpLayout(const QByteArray& data);

// Decodes the still WebP picture in `data` straight at `size`, scaling as it goes. A null image
// when the data is damaged or incomplete.
QImage decodeWebpAt(const QByteArray& data, QSize size);
