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
// records of pose → "data:image/…;base64,…" (the base64 may be written in lines). What is of no
// use is skipped: a stage or `names` that is not a record, a pose that is not an image data URL,
// a picture that readPicture refuses. The file is refused as a whole (none) when it is not such
// JSON, when any base64 text holds a character outside the alphabet, or when the first stage
// brings no usable base picture.
std::optional<AvatarFileContents> readAvatarFile(const QByteArray& json);
// The same for the file at `path`, refused unread when larger than kMaxAvatarFileBytes.
std::optional<AvatarFileContents> readAvatarFileAt(const QString& path);

// Whether `bytes` hold a picture that readPicture accepts.
bool isUsableImage(const QByteArray& bytes);
