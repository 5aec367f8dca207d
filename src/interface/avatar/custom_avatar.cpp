/*
 * Turns an avatar into JSON and back, and picks the poses a stage is drawn with. Writing leaves
 * empty poses out, and reading turns a missing or wrongly typed field into an empty value, so
 * reading has no failure to report. Stage keys pass through both ways unchecked; only the pose
 * lookup compares them with the known stages.
 */
#include "custom_avatar.h"

#include "evolution_stages.h"

namespace {

QJsonObject posesToJson(const StagePoses& poses) {
    QJsonObject object;
    const auto put = [&object](QStringView field, const QString& image) {
        if (!image.isEmpty())
            object.insert(field, image);
    };
    put(u"base", poses.base);
    put(u"blink", poses.blink);
    put(u"mouth", poses.mouth);
    put(u"extra", poses.extra);
    return object;
}

StagePoses posesFromJson(const QJsonObject& object) {
    return {object.value(u"base").toString(), object.value(u"blink").toString(),
            object.value(u"mouth").toString(), object.value(u"extra").toString()};
}

}  // namespace

QJsonObject toJson(const CustomAvatar& avatar) {
    QJsonObject stages;
    for (auto it = avatar.stages.begin(); it != avatar.stages.end(); ++it)
        stages.insert(it.key(), posesToJson(*it));
    QJsonObject names;
    for (auto it = avatar.names.begin(); it != avatar.names.end(); ++it)
        names.insert(it.key(), *it);
    return {{QStringLiteral("name"), avatar.name},
            {QStringLiteral("outline"), avatar.outline},
            {QStringLiteral("stages"), stages},
            {QStringLiteral("names"), names}};
}

CustomAvatar customAvatarFromJson(const QJsonObject& object) {
    CustomAvatar avatar;
    avatar.name = object.value(u"name").toString();
    avatar.outline = object.value(u"outline").toBool();
    const QJsonValue stages = object.value(u"stages");
    // Only an absent `stages` marks the older shape. A `stages` of another type goes on below and
    // yields no stages, even beside a `poses` object.
    if (stages.isUndefined() && object.value(u"poses").isObject()) {
        avatar.stages.insert(kEvolutionStageKeys[0].toString(),
                             posesFromJson(object.value(u"poses").toObject()));
        return avatar;
    }
    const QJsonObject stageObject = stages.toObject();
    for (auto it = stageObject.begin(); it != stageObject.end(); ++it) {
        if (it->isObject())
            avatar.stages.insert(it.key(), posesFromJson(it->toObject()));
    }
    const QJsonObject names = object.value(u"names").toObject();
    for (auto it = names.begin(); it != names.end(); ++it) {
        if (it->isString())
            avatar.names.insert(it.key(), it->toString());
    }
    return avatar;
}

StagePoses posesForStage(const CustomAvatar& avatar, QStringView stage) {
    // An unknown stage has number 0, so the loop is skipped and the result is empty. With images
    // only at stage 1, stage 3 tries 3, 2 and then 1.
    for (int number = evolutionStageNumber(stage); number >= 1; --number) {
        const StagePoses poses = avatar.stages.value(
            kEvolutionStageKeys[static_cast<std::size_t>(number - 1)].toString());
        // Only the base counts, so a stage with just a blink is passed over. The poses come whole
        // from one stage, never mixed.
        if (poses.hasImages())
            return poses;
    }
    return {};
}
