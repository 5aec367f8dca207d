#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringView>

// The poses of one stage, each a data URL of a cut-out WebP image; an empty text is a pose the
// user did not give.
struct StagePoses {
    QString base;
    QString blink;
    QString mouth;
    QString extra;

    bool hasImages() const { return !base.isEmpty(); }
    friend bool operator==(const StagePoses&, const StagePoses&) = default;
};

// Stage key → a name the user typed for that stage (may be blank).
using StageNames = QMap<QString, QString>;

// A character of the user's own that replaces the built-in mascot.
struct CustomAvatar {
    QString name;
    bool outline = false;
    // Stage key → poses, for the stages that have any; `fantel` always has a base.
    QMap<QString, StagePoses> stages;
    StageNames names;

    friend bool operator==(const CustomAvatar&, const CustomAvatar&) = default;
};

QJsonObject toJson(const CustomAvatar& avatar);
// Also reads the older single-stage shape {name, outline, poses} as an avatar whose only stage is
// `fantel`.
CustomAvatar customAvatarFromJson(const QJsonObject& object);

// The poses `stage` is drawn from: its own when it has images, else those of the nearest earlier
// stage that has, else none.
StagePoses posesForStage(const CustomAvatar& avatar, QStringView stage);
