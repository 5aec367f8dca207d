/*
 * Parses the default texts of the settings keys and holds the checks that readSetting runs on a
 * stored value. A check answers Undefined to make the reader fall back to the default.
 */
#include "settings_keys.h"

#include "json_text.h"

#include "avatar/evolution_stages.h"
#include "companion/voice_models.h"

#include <QJsonObject>

#include <algorithm>

QJsonValue settingDefault(const SettingKey& key) {
    const QString text =
        QString::fromUtf8(key.defaultJson.data(), static_cast<qsizetype>(key.defaultJson.size()));
    return parseJsonText(text).value_or(QJsonValue(QJsonValue::Null));
}

namespace setting_checks {

QJsonValue stageKey(const QJsonValue& stored) {
    return evolutionStageNumber(stored.toString()) > 0 ? stored : QJsonValue::Undefined;
}

QJsonValue mascotSize(const QJsonValue& stored) {
    if (!stored.isDouble())
        return QJsonValue::Undefined;
    // A number outside the range is moved to its edge: 250 reads as 200 and 10 as 50. It is not
    // thrown away.
    return std::clamp(stored.toDouble(), 50.0, 200.0);
}

QJsonValue voice(const QJsonValue& stored) {
    if (!stored.isObject())
        return QJsonValue::Undefined;
    QJsonObject record = stored.toObject();
    // A model no longer offered, or none, would reach the service as it stands.
    if (!isVoiceModel(record.value(u"model").toString()))
        record.remove(u"model");
    return record;
}

}  // namespace setting_checks
