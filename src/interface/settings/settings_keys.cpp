#include "settings_keys.h"

#include "json_text.h"

QJsonValue settingDefault(const SettingKey& key) {
    const QString text =
        QString::fromUtf8(key.defaultJson.data(), static_cast<qsizetype>(key.defaultJson.size()));
    return parseJsonText(text).value_or(QJsonValue(QJsonValue::Null));
}
