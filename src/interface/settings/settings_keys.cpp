#include "settings_keys.h"

#include "json_text.h"

#include "avatar/evolution_stages.h"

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
    return std::clamp(stored.toDouble(), 50.0, 200.0);
}

}  // namespace setting_checks
