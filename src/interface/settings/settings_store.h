#pragma once

#include "settings_keys.h"

#include <QHash>
#include <QJsonValue>
#include <QString>

// The interface's settings: JSON values under named keys, each kept as its JSON text in one
// per-user file. The whole file is rewritten atomically on every accepted write that changes a
// value; a write of the value already stored leaves the file alone.
//
// The store has a fixed room, counted like a browser's storage in UTF-16 code units of keys and
// value texts; a write that would not fit is refused. A file that cannot be read as a whole is
// moved aside and the store starts empty.
class SettingsStore {
public:
    static constexpr qsizetype kDefaultRoom = 5 * 1024 * 1024;

    explicit SettingsStore(QString filePath, qsizetype room = kDefaultRoom);
    Q_DISABLE_COPY_MOVE(SettingsStore)

    // "settings.json" in the per-user config folder.
    static QString defaultFilePath();

    // The stored value, or the key's default when nothing is stored or the text does not parse.
    QJsonValue readSetting(const SettingKey& key) const;
    // Stores `value` and saves the file. False when the value does not fit in the room, leaving
    // `keepFree` of it unused, or the file could not be written; the previous value then stays.
    bool writeSetting(const SettingKey& key, const QJsonValue& value, qsizetype keepFree = 0);

    QString filePath() const { return m_filePath; }

private:
    void load();
    bool moveAside(const QString& reason);
    bool save(const QHash<QString, QString>& texts) const;

    QString m_filePath;
    qsizetype m_room;
    QHash<QString, QString> m_texts;
    qsizetype m_used = 0;
    // Off when a damaged file could not be moved aside: writing would destroy it.
    bool m_writable = true;
};
