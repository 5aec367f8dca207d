#pragma once

#include "avatar/custom_avatar.h"
#include "mascot/pending_sheet.h"

#include <QString>
#include <QStringView>

#include <optional>

// The cell of one stage's sheet, in sheet pixels: the same side as the built-in mascot's sheet of
// that stage, and the height a character is drawn at inside it.
struct AvatarCell {
    int side;
    int characterHeight;
};

// None for a text that is not a stage key.
std::optional<AvatarCell> avatarCellOf(QStringView stage);

// Draws the whole sheet of `stage` from the avatar's poses for it. Blocks; safe on any thread.
SheetResult synthesizeAvatarSheet(const CustomAvatar& avatar, const QString& stage);
