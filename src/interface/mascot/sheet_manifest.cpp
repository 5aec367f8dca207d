/*
 * Parses a sheet's JSON manifest and checks each value before the sheet is used. The helpers
 * report a bad value as an empty optional, and the parser turns that into a message. The first
 * failure ends the parse, so `error` is written only on failure and no partly filled manifest gets
 * out.
 */
#include "sheet_manifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

std::optional<int> integer(const QJsonValue& value) {
    // The NaN default makes a missing or non-numeric value fail the finite check. 3.0 passes, 3.5
    // does not, and the 1e9 limit keeps the cast within int.
    const double number = value.toDouble(std::nan(""));
    if (!std::isfinite(number) || number != std::trunc(number) || std::abs(number) > 1e9)
        return std::nullopt;
    return static_cast<int>(number);
}

std::optional<AnimationSpec> parseAnimation(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const std::optional<int> row = integer(object.value(u"row"));
    const std::optional<int> frames = integer(object.value(u"frames"));
    const double fps = object.value(u"fps").toDouble(0);
    const QJsonValue loop = object.value(u"loop");
    // A value that is no object arrives here as an empty one and fails on `row`. Missing fps reads
    // as 0 and is refused, which keeps 1000 / fps finite in the player.
    if (!row || *row < 0 || *row >= kSheetRows || !frames || *frames < 1 ||
        *frames > kSheetColumns || !(fps > 0) || !loop.isBool())
        return std::nullopt;
    return AnimationSpec{*row, *frames, fps, loop.toBool()};
}

}  // namespace

std::optional<SheetManifest> parseSheetManifest(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = parseError.errorString();
        return std::nullopt;
    }
    const QJsonObject object = document.object();

    SheetManifest manifest;
    const std::optional<int> frameSize = integer(object.value(u"frameSize"));
    if (!frameSize || *frameSize < 1) {
        *error = QStringLiteral("frameSize is not a positive integer");
        return std::nullopt;
    }
    manifest.frameSize = *frameSize;

    const QJsonValue pixelSize = object.value(u"pixelSize");
    // Only an absent key keeps the default of 1; an explicit null is refused.
    if (!pixelSize.isUndefined()) {
        const std::optional<int> value = integer(pixelSize);
        if (!value || *value < 1) {
            *error = QStringLiteral("pixelSize is not a positive integer");
            return std::nullopt;
        }
        manifest.pixelSize = *value;
    }

    const QJsonArray bounds = object.value(u"bounds").toArray();
    std::optional<int> box[4];
    // Reading past the end of a short array yields an undefined value, which `integer` rejects.
    for (int i = 0; i < 4; ++i)
        box[i] = integer(bounds.at(i));
    if (bounds.size() != 4 || !box[0] || !box[1] || !box[2] || !box[3]) {
        *error = QStringLiteral("bounds is not an array of 4 integers");
        return std::nullopt;
    }
    // Order is x, y, width, height. An empty rectangle passes, and the player then uses the whole
    // cell.
    manifest.bounds = QRect(*box[0], *box[1], *box[2], *box[3]);

    const QJsonValue animations = object.value(u"animations");
    if (!animations.isObject()) {
        *error = QStringLiteral("animations is not an object");
        return std::nullopt;
    }
    const QJsonObject animationObject = animations.toObject();
    for (auto it = animationObject.begin(); it != animationObject.end(); ++it) {
        const std::optional<AnimationSpec> animation = parseAnimation(*it);
        if (!animation) {
            *error = QStringLiteral("animation %1 needs row 0-3, frames 1-8, fps above 0 and loop")
                         .arg(it.key());
            return std::nullopt;
        }
        manifest.animations.insert(it.key(), *animation);
    }
    return manifest;
}
