#pragma once

#include "picture_reader.h"

#include <QImage>
#include <QString>

// `image` encoded in `format` ("webp", "png" …) at `quality` (0 to 100) as a
// "data:image/<format>;base64,…" URL; an empty text and a Spanish sentence in `error` when this
// machine cannot write that format or the encoder fails. Never an empty picture.
QString imageDataUrl(const QImage& image, const char* format, int quality, QString* error);

// The picture inside a base64 data URL, read with the bounds of readPicture (`longerSide` as
// there).
PictureRead readDataUrlPicture(const QString& url, int longerSide = 0);
