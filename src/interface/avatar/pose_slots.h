#pragma once

#include "custom_avatar.h"

#include <QString>
#include <QStringView>

#include <array>

// One of the four pictures of a stage, as the editor offers it.
struct PoseSlot {
    QStringView key;
    QStringView label;
    QStringView hint;
};

// In the order of the screen, the copy buttons, the avatar file and the sheet.
inline constexpr std::array<PoseSlot, 4> kPoseSlots{{
    {u"base", u"1. Base", u"obligatoria"},
    {u"blink", u"2. Ojos cerrados", u"para parpadear"},
    {u"mouth", u"3. Boca abierta", u"para hablar"},
    {u"extra", u"4. Pose extra", u"opcional, se alterna al flotar"},
}};

// The picture of pose `key` in `poses`; `key` is one of kPoseSlots.
QString& poseImage(StagePoses& poses, QStringView key);
const QString& poseImage(const StagePoses& poses, QStringView key);
