/*
 * Reads the companion's message lines and the user's name from the settings store, turning what is
 * stored into plain text values.
 */
#include "message_settings.h"

#include "settings/settings_store.h"
#include "text_cut.h"

#include <QJsonArray>
#include <QJsonObject>

QStringList storedMessageLines(const SettingsStore& settings, MessageKey key) {
    // A missing setting or one of another JSON type converts to an empty object or array, so the
    // result is then an empty list.
    const QJsonArray stored = settings.readSetting(SettingKeys::messages)
                                  .toObject()
                                  .value(catalogueMessage(key).name)
                                  .toArray();
    QStringList lines;
    for (const QJsonValue& line : stored) {
        if (line.isString())
            lines.append(line.toString());
    }
    return lines;
}

QString readUserName(const SettingsStore& settings) {
    return cutText(settings.readSetting(SettingKeys::userName).toString(), kUserNameMaxLength);
}
