/*
 * Keeps the settings in memory as a map from key to JSON text and mirrors that map to a file. The
 * constructor loads the file once; from then on reads use the map alone, parse the text on each
 * call and run the key's check. A write goes through the tests for change, room and a replaceable
 * file, saves a changed copy of the map and only then takes it over. m_used has to follow each
 * change of the map.
 */
#include "settings_store.h"

#include "interface_logging.h"
#include "json_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Counts UTF-16 units, not bytes: the key "focus" with the text "null" takes 5 + 4 = 9.
qsizetype entrySize(const QString& key, const QString& text) {
    return key.size() + text.size();
}

}  // namespace

SettingsStore::SettingsStore(QString filePath, qsizetype room)
    : m_filePath(std::move(filePath)), m_room(room) {
    load();
}

QString SettingsStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/settings.json");
}

QJsonValue SettingsStore::readSetting(const SettingKey& key) const {
    const auto it = m_texts.constFind(key.name.toString());
    if (it == m_texts.constEnd())
        return settingDefault(key);
    const std::optional<QJsonValue> value = parseJsonText(*it);
    if (!value) {
        qCWarning(lcSettings) << "stored value of" << key.name
                              << "does not parse; using the default";
        return settingDefault(key);
    }
    if (!key.check)
        return *value;
    // The check runs on reads only, so a value it rejects or corrects stays in the file as it was
    // stored.
    const QJsonValue usable = key.check(*value);
    return usable.isUndefined() ? settingDefault(key) : usable;
}

bool SettingsStore::writeSetting(const SettingKey& key, const QJsonValue& value,
                                 qsizetype keepFree) {
    const QString name = key.name.toString();
    const QString text = toJsonText(value);
    const auto old = m_texts.constFind(name);
    // The whole file would be rewritten for nothing.
    if (old != m_texts.constEnd() && *old == text)
        return true;
    // The old entry is taken off before the new one is added: with 100 used, changing "true" to
    // "false" gives 101.
    const qsizetype used =
        m_used - (old == m_texts.constEnd() ? 0 : entrySize(name, *old)) + entrySize(name, text);
    if (used > m_room - keepFree) {
        qCWarning(lcSettings) << "refused to store" << name << "of" << text.size()
                              << "characters: the store is full";
        return false;
    }
    if (!m_writable) {
        qCWarning(lcSettings) << "refused to store" << name
                              << "over a damaged settings file that could not be moved aside";
        return false;
    }
    // Works on a copy because the save can fail; m_texts and m_used then still match the file.
    QHash<QString, QString> texts = m_texts;
    texts.insert(name, text);
    if (!save(texts))
        return false;
    m_texts = std::move(texts);
    m_used = used;
    return true;
}

void SettingsStore::load() {
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_writable = moveAside(file.errorString());
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Closed before moveAside, since Windows does not rename a file that is still open.
    file.close();
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        m_writable =
            moveAside(error.error != QJsonParseError::NoError ? error.errorString()
                                                              : QStringLiteral("not an object"));
        return;
    }
    const QJsonObject object = document.object();
    // The room is not tested here: a larger file loads in full, and only later writes are refused.
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A value stored as plain JSON rather than as its text (say, edited by hand) is kept as
        // its text, so it is neither lost nor misread.
        const QString text = it->isString() ? it->toString() : toJsonText(*it);
        m_texts.insert(it.key(), text);
        m_used += entrySize(it.key(), text);
    }
}

bool SettingsStore::moveAside(const QString& reason) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_filePath + QStringLiteral(".damaged-") + stamp;
    // QFile::rename does not overwrite, so a second damaged file within the same second gets "-1",
    // the next "-2".
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = m_filePath + QStringLiteral(".damaged-") + stamp + u'-' + QString::number(n);
    if (!QFile::rename(m_filePath, target)) {
        qCCritical(lcSettings).noquote()
            << QStringLiteral(
                   "settings file %1 is damaged (%2) and could not be moved aside; "
                   "settings will not be saved")
                   .arg(m_filePath, reason);
        return false;
    }
    qCWarning(lcSettings).noquote()
        << QStringLiteral(
               "settings file %1 is damaged (%2); moved to %3, starting from the defaults")
               .arg(m_filePath, reason, target);
    return true;
}

bool SettingsStore::save(const QHash<QString, QString>& texts) const {
    QJsonObject object;
    // Each value goes in as a JSON string that holds its text, so the number 100 is written as
    // "100"; load unpacks it with toString.
    for (auto it = texts.begin(); it != texts.end(); ++it)
        object.insert(it.key(), *it);
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);

    // QSaveFile does not create folders. If this fails, the open below fails too and reports it.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcSettings) << "could not write" << m_filePath << ":" << file.errorString();
        return false;
    }
    return true;
}
