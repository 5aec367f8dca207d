/*
 * Maps a pose key to the field of StagePoses that holds its picture, returned by reference so that
 * callers can assign to it.
 */
#include "pose_slots.h"

QString& poseImage(StagePoses& poses, QStringView key) {
    if (key == u"blink")
        return poses.blink;
    if (key == u"mouth")
        return poses.mouth;
    if (key == u"extra")
        return poses.extra;
    // Besides "base", an unknown key also ends up here.
    return poses.base;
}

const QString& poseImage(const StagePoses& poses, QStringView key) {
    return poseImage(const_cast<StagePoses&>(poses), key);
}
