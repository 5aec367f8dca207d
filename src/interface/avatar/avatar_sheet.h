#pragma once

#include "avatar/custom_avatar.h"
#include "mascot/pending_sheet.h"

#include <QString>

#include <memory>

// Synthesizes the sprite sheet of `stage` from the avatar's cut-out poses (or those of the nearest
// earlier stage that has any), with the four standard animations. The drawing runs on a pooled
// thread; the pending sheet finishes on the calling thread.
std::shared_ptr<PendingSheet> buildAvatarSheet(const CustomAvatar& avatar, const QString& stage);
