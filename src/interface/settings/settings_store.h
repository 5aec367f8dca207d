#pragma once

#include "settings_keys.h"

#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <optional>

// The interface's settings: JSON values under named keys, each kept as its JSON text in one
// per-user file. The whole file is rewritten atomically on every accepted write that changes a
// value; a write of the value already stored leaves the file alone.
//
// The store has a fixed room, counted like a browser's storage in UTF-16 code units of keys and
// value texts; a write that would not fit is refused. The room is for small values, with one
// large one, the custom avatar, that may be refused for want of it. A file that cannot be read as
// a whole is moved aside and the store starts empty. A file beyond the room loses the keys of no
// use to this program, largest first, until it fits: the file as found is moved aside first.
//
// A write refused for any other reason than a value written with `keepFree` that does not fit
// (whose caller tells its own refusal) means the user's changes are not kept: troubleBegan() is
// signalled once, and troubleEnded() once a write is saved again.
class SettingsStore final : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kDefaultRoom = 5 * 1024 * 1024;

    explicit SettingsStore(QString filePath, qsizetype room = kDefaultRoom);

    // "settings.json" in the per-user config folder.
    static QString defaultFilePath();

    // The stored value, or the key's default when nothing is stored or the text does not parse.
    QJsonValue readSetting(const SettingKey& key) const;
    // Stores `value` and saves the file. False when the value does not fit in the room, leaving
    // `keepFree` of it unused, or the file could not be written; the previous value then stays.
    bool writeSetting(const SettingKey& key, const QJsonValue& value, qsizetype keepFree = 0);

    QString filePath() const { return m_filePath; }
    // Whether the file found at the start was damaged and moved aside: the store started empty.
    bool startedOverDamagedFile() const { return m_startedOverDamagedFile; }
    // Whether the last write that changed a value was refused.
    bool isTroubled() const { return m_troubled; }

signals:
    void troubleBegan();
    void troubleEnded();

private:
    void load();
    // Drops keys of no use, largest first, until what is stored fits in the room.
    void dropUnknownKeysBeyondTheRoom();
    // The file renamed beside itself with `suffix` and the time; none when it could not be.
    std::optional<QString> moveAside(const QString& suffix);
    bool save(const QHash<QString, QString>& texts) const;
    bool refuse();

    QString m_filePath;
    qsizetype m_room;
    QHash<QString, QString> m_texts;
    qsizetype m_used = 0;
    // Off when a damaged file could not be moved aside: writing would destroy it.
    bool m_writable = true;
    bool m_startedOverDamagedFile = false;
    bool m_troubled = false;
};
