/*
 * Keeps the voice settings as one JSON object under a single key of the settings store. Reading
 * fills in each field on its own, while writing stores the values as given, so a volume outside 0
 * to 1 is corrected only when it is read back.
 */
#include "voice_settings.h"

#include "settings/settings_store.h"

#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

VoiceSettings readVoiceSettings(const SettingsStore& settings) {
    const QJsonObject defaults = settingDefault(SettingKeys::voice).toObject();
    // A stored value that is not an object becomes an empty one here, so every field then takes
    // its default.
    const QJsonObject stored = settings.readSetting(SettingKeys::voice).toObject();
    const auto field = [&](QStringView name, QJsonValue::Type type) {
        const QJsonValue value = stored.value(name);
        // A missing field has the type Undefined, which matches none of the types asked for.
        return value.type() == type ? value : defaults.value(name);
    };
    return {field(u"enabled", QJsonValue::Bool).toBool(),
            field(u"voiceId", QJsonValue::String).toString(),
            field(u"model", QJsonValue::String).toString(),
            std::clamp(field(u"volume", QJsonValue::Double).toDouble(), 0.0, 1.0)};
}

bool writeVoiceSettings(SettingsStore& settings, const VoiceSettings& voice) {
    return settings.writeSetting(SettingKeys::voice, QJsonObject{{u"enabled"_s, voice.enabled},
                                                                 {u"voiceId"_s, voice.voiceId},
                                                                 {u"model"_s, voice.model},
                                                                 {u"volume"_s, voice.volume}});
}
