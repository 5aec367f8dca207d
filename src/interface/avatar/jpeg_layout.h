#pragma once

#include <QtGlobal>

#include <optional>

class QIODevice;

// What the markers of a JPEG stream say about it, read without decoding a pixel. The JPEG
// decoder only warns about a stream that stops early and paints the missing part grey, so
// completeness has to be seen here.
struct JpegLayout {
    // The stream reaches its end-of-image marker.
    bool complete = false;
    // A progressive or multi-scan picture is decoded through a buffer holding every coefficient
    // of the whole picture, whatever size it is decoded at: this many bytes. 0 for a single-scan
    // picture, which is decoded a few rows at a time.
    qint64 coefficientBytes = 0;
};

// Reads `device` from its current position to the end-of-image marker (or the end of the data);
// none when it does not begin like a JPEG stream or its frame header is malformed.
std::optional<JpegLayout> readJpegLayout(QIODevice& device);
