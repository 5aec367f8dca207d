#include "avatar_store.h"

#include "logging.h"
#include "settings/settings_store.h"

std::optional<CustomAvatar> loadCustomAvatar(const SettingsStore& settings) {
    const QJsonValue stored = settings.readSetting(SettingKeys::customAvatar);
    if (!stored.isObject())
        return std::nullopt;
    return customAvatarFromJson(stored.toObject());
}

bool saveCustomAvatar(SettingsStore& settings, const std::optional<CustomAvatar>& avatar) {
    const QJsonValue value = avatar ? QJsonValue(toJson(*avatar)) : QJsonValue(QJsonValue::Null);
    const bool saved = settings.writeSetting(SettingKeys::customAvatar, value);
    if (!saved)
        qCWarning(lcAvatar) << "the custom avatar was not saved; the previous one stays";
    return saved;
}
