/*
 * Reads and writes the anchor as a JSON object in the settings store, and treats a value of the
 * wrong shape as no anchor at all.
 */
#include "settings_anchor_store.h"

#include "settings/settings_store.h"

#include <QJsonObject>

#include <cmath>

namespace {

// A JSON number that is a whole number within the range of a screen coordinate.
std::optional<int> wholeCoordinate(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // The range check also keeps the cast to int defined: -12.0 passes, 12.5 and 1000001 do not.
    if (std::floor(d) != d || std::abs(d) > 1'000'000)
        return std::nullopt;
    return static_cast<int>(d);
}

}  // namespace

std::optional<QPoint> SettingsAnchorStore::load() {
    // A value that is not an object becomes an empty one, whose absent x and y then fail the
    // number check.
    const QJsonObject anchor = m_settings.readSetting(SettingKeys::windowAnchor).toObject();
    const auto x = wholeCoordinate(anchor.value(u"x"));
    const auto y = wholeCoordinate(anchor.value(u"y"));
    if (!x || !y)
        return std::nullopt;
    return QPoint(*x, *y);
}

void SettingsAnchorStore::save(QPoint bottomCentre) {
    m_settings.writeSetting(SettingKeys::windowAnchor,
                            QJsonObject{{QStringLiteral("x"), bottomCentre.x()},
                                        {QStringLiteral("y"), bottomCentre.y()}});
}
