#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

// A picture as read from outside, or a Spanish sentence saying why it was refused.
struct PictureRead {
    QImage image;
    // The picture's own size, as its header states it (`image` may be smaller, see below).
    QSize headerSize;
    QString error;
};

// Pictures above this many pixels are refused from their header alone, before anything is
// allocated for them (a small file can claim an enormous picture).
inline constexpr qint64 kMaxPicturePixels = 50'000'000;

// Decoding one picture, or several at once, never takes more memory than this. A PNG is decoded
// at full size, so above about 16 million pixels it is refused from its header, and a lossless
// or animated WebP, held whole twice over, above about 8 million; a JPEG and a lossy WebP are
// decoded straight at the size asked for, except for the coefficients of a progressive JPEG and
// the file of a WebP, which are held whole.
inline constexpr qint64 kDecodeBudgetBytes = 64 * 1024 * 1024;

// `size` scaled so that its longer side is `longerSide`, each side rounded and at least 1.
QSize scaledToLongerSide(QSize size, int longerSide);

// Reads a PNG, JPEG or WebP picture from `device`, the format recognised from the content alone.
// A picture the decoder cannot read whole, a JPEG that stops before its end included, is refused
// as damaged; one that would take more than kDecodeBudgetBytes to decode, as too large.
// With `longerSide` above 0, a JPEG or WebP that is larger is decoded straight at
// scaledToLongerSide(its size, longerSide); for a JPEG and a lossy WebP, that never holds the
// full picture in memory.
PictureRead readPicture(QIODevice& device, int longerSide = 0);
