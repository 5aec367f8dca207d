#pragma once

#include "custom_avatar.h"
#include "cut_out_character.h"
#include "mascot/pending_sheet.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <memory>

// The image work the avatar editor asks for, handed in so that the editor can be driven with
// stand-ins: cutting a character out of a picture file at a tolerance, and the sheet of one
// stage of an avatar.
struct AvatarImageWork {
    using CutOut = std::function<QFuture<CutOutResult>(const QString& imagePath, int tolerance)>;
    using BuildSheet = std::function<std::shared_ptr<PendingSheet>(const CustomAvatar& avatar,
                                                                   const QString& stage)>;

    CutOut cutOut;
    BuildSheet buildSheet;
};
