#pragma once

#include "custom_avatar.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Largest avatar file read; bigger ones are refused unread.
inline constexpr qint64 kMaxAvatarFileBytes = 32 * 1024 * 1024;

// One picture carried by an avatar file, as the bytes of a PNG, JPEG or WebP image.
struct AvatarFileImage {
    QString stage;
    QString pose;
    QByteArray bytes;
};

// What an avatar file holds, checked as a whole.
struct AvatarFileContents {
    // In stage order, then in slot order.
    QList<AvatarFileImage> images;
    // The stages that got a base picture, in stage order; the first stage always among them.
    QStringList stages;
    // Cut to the longest name allowed.
    std::optional<QString> name;
    // Names of the imported stages only, cut likewise.
    StageNames names;
    bool outline = true;
};

// Reads an avatar file: JSON with `fantelAvatar` exactly 1 and `stages` mapping stage keys to
// records of pose → "data:image/…;base64,…". The file is refused as a whole (none) when it is
// not such JSON, when `stages` or `names` or a stage is of the wrong type, when any base64 text
// holds a character outside the alphabet, or when any picture in it is not a PNG, JPEG or WebP
// image that decodes within the pixel cap. Poses that are not image data URLs are skipped.
std::optional<AvatarFileContents> readAvatarFile(const QByteArray& json);
// The same for the file at `path`, refused unread when larger than kMaxAvatarFileBytes.
std::optional<AvatarFileContents> readAvatarFileAt(const QString& path);

// Whether `bytes` hold a PNG, JPEG or WebP picture (told by its content) of at most
// kMaxImagePixels that decodes. The header is read first, so a picture claiming a huge size is
// refused without decoding it.
bool isUsableImage(const QByteArray& bytes);
inline constexpr qint64 kMaxImagePixels = 40'000'000;
