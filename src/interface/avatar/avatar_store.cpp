#include "avatar_store.h"

#include "interface_logging.h"
#include "settings/settings_store.h"

std::optional<CustomAvatar> loadCustomAvatar(const SettingsStore& settings) {
    const QJsonValue stored = settings.readSetting(SettingKeys::customAvatar);
    if (!stored.isObject())
        return std::nullopt;
    CustomAvatar avatar = customAvatarFromJson(stored.toObject());
    // Every stage is drawn from the first stage's base at least: without one there is nothing
    // to draw the character from.
    if (!avatar.stages.value(QStringLiteral("fantel")).base.startsWith(u"data:image/")) {
        qCWarning(lcAvatar) << "the stored custom avatar has no first-stage image; ignored";
        return std::nullopt;
    }
    return avatar;
}

bool saveCustomAvatar(SettingsStore& settings, const std::optional<CustomAvatar>& avatar) {
    const QJsonValue value = avatar ? QJsonValue(toJson(*avatar)) : QJsonValue(QJsonValue::Null);
    const bool saved =
        settings.writeSetting(SettingKeys::customAvatar, value, avatar ? kRoomLeftByAvatar : 0);
    if (!saved)
        qCWarning(lcAvatar) << "the custom avatar was not saved; the previous one stays";
    return saved;
}
