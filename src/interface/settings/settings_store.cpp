/*
 * Keeps the settings in memory as JSON texts by key, mirrored in one JSON file. The constructor
 * loads that file once; from then on reads are answered from m_texts, parsing the text at each
 * call. A write builds a changed copy, saves it whole and only then takes it over, so a failed
 * save leaves the memory as it was. m_used is the summed size of the entries in m_texts and must
 * change along with it. Refusals that count as trouble go through refuse(), which signals once per
 * spell of trouble.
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

#include <algorithm>
#include <utility>

namespace {

// Counts UTF-16 code units, not bytes of the file: "focus" holding null takes 5 + 4 = 9.
qsizetype entrySize(const QString& key, const QString& text) {
    return key.size() + text.size();
}

bool isSettingKey(const QString& name) {
    return std::any_of(SettingKeys::all.begin(), SettingKeys::all.end(),
                       [&name](const SettingKey* key) { return key->name == name; });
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
    // The entry being replaced gives its room back first. With a room of 100, 90 used and an old
    // entry of 30, a new one of 35 makes 95 and fits; with a keepFree of 10 the limit is 90 and it
    // is refused.
    const qsizetype used =
        m_used - (old == m_texts.constEnd() ? 0 : entrySize(name, *old)) + entrySize(name, text);
    if (used > m_room - keepFree) {
        qCWarning(lcSettings) << "refused to store" << name << "of" << text.size()
                              << "characters: the store is full";
        // A large value asked to leave room free may be refused by design: its caller says so.
        return keepFree > 0 ? false : refuse();
    }
    if (!m_writable) {
        qCWarning(lcSettings) << "refused to store" << name
                              << "over a damaged settings file that could not be moved aside";
        return refuse();
    }
    QHash<QString, QString> texts = m_texts;
    texts.insert(name, text);
    if (!save(texts))
        return refuse();
    m_texts = std::move(texts);
    m_used = used;
    if (std::exchange(m_troubled, false)) {
        qCInfo(lcSettings) << "settings are saved again";
        emit troubleEnded();
    }
    return true;
}

// Returns false in every case, so that writeSetting can return it directly. The exchange lets only
// the step from untroubled to troubled signal, however many writes fail in a row.
bool SettingsStore::refuse() {
    if (!std::exchange(m_troubled, true))
        emit troubleBegan();
    return false;
}

// Runs inside the constructor, before anything can be connected to the signals, so its outcome is
// told through the log and startedOverDamagedFile(). A missing file is a normal first start:
// nothing stored, writing allowed.
void SettingsStore::load() {
    QFile file(m_filePath);
    if (!file.exists())
        return;
    QString damage;
    QJsonDocument document;
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError error;
        document = QJsonDocument::fromJson(file.readAll(), &error);
        file.close();
        if (error.error != QJsonParseError::NoError)
            damage = error.errorString();
        else if (!document.isObject())
            damage = QStringLiteral("not an object");
    } else {
        // A file that exists but cannot be opened is treated like one that does not parse, and is
        // moved aside too.
        damage = file.errorString();
    }
    if (!damage.isEmpty()) {
        const std::optional<QString> aside = moveAside(QStringLiteral("damaged"));
        m_writable = aside.has_value();
        m_startedOverDamagedFile = m_writable;
        if (aside)
            qCWarning(lcSettings).noquote()
                << QStringLiteral(
                       "settings file %1 is damaged (%2); moved to %3, starting from the defaults")
                       .arg(m_filePath, damage, *aside);
        else
            qCCritical(lcSettings).noquote()
                << QStringLiteral(
                       "settings file %1 is damaged (%2) and could not be moved aside; "
                       "settings will not be saved")
                       .arg(m_filePath, damage);
        return;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A value stored as plain JSON rather than as its text (say, edited by hand) is kept as
        // its text, so it is neither lost nor misread.
        const QString text = it->isString() ? it->toString() : toJsonText(*it);
        m_texts.insert(it.key(), text);
        m_used += entrySize(it.key(), text);
    }
    if (m_used > m_room)
        dropUnknownKeysBeyondTheRoom();
}

// With a room of 100 and 130 used, unknown entries of 25, 20 and 10 lose the 25 (105 left), then
// the 20 (85 left), and the 10 stays. Should the unknown keys run out first, the rest is saved
// though still beyond the room.
void SettingsStore::dropUnknownKeysBeyondTheRoom() {
    QStringList unknown;
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        if (!isSettingKey(it.key()))
            unknown.append(it.key());
    }
    std::sort(unknown.begin(), unknown.end(), [this](const QString& a, const QString& b) {
        const qsizetype sizeA = entrySize(a, m_texts.value(a));
        const qsizetype sizeB = entrySize(b, m_texts.value(b));
        // Equal sizes go by name, because a QHash has no fixed order and the choice could differ
        // between runs.
        return sizeA != sizeB ? sizeA > sizeB : a < b;
    });
    QHash<QString, QString> texts = m_texts;
    qsizetype used = m_used;
    QStringList dropped;
    for (const QString& name : unknown) {
        if (used <= m_room)
            break;
        used -= entrySize(name, texts.take(name));
        dropped.append(name);
    }
    // With nothing to drop, the file stays in place and m_used above m_room, so writeSetting
    // refuses until a new value brings the total down to the limit.
    if (dropped.isEmpty())
        return;
    // The file as found stays beside the new one: what is dropped is no one's loss.
    const std::optional<QString> aside = moveAside(QStringLiteral("oversized"));
    if (!aside) {
        qCWarning(lcSettings).noquote()
            << QStringLiteral(
                   "settings file %1 is beyond the store's room and could not be moved "
                   "aside; nothing is dropped")
                   .arg(m_filePath);
        return;
    }
    if (!save(texts)) {
        // Back where it was, whole; writes are then refused for want of room, and told.
        if (!QFile::rename(*aside, m_filePath))
            qCCritical(lcSettings).noquote()
                << QStringLiteral("settings file %1 could not be put back from %2")
                       .arg(m_filePath, *aside);
        return;
    }
    m_texts = std::move(texts);
    m_used = used;
    qCWarning(lcSettings).noquote()
        << QStringLiteral(
               "settings file %1 is beyond the store's room; moved to %2 and saved without the "
               "keys of no use to this program: %3")
               .arg(m_filePath, *aside, dropped.join(QStringLiteral(", ")));
}

std::optional<QString> SettingsStore::moveAside(const QString& suffix) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = m_filePath + u'.' + suffix + u'-' + stamp;
    QString target = base;
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = base + u'-' + QString::number(n);
    if (!QFile::rename(m_filePath, target))
        return std::nullopt;
    return target;
}

bool SettingsStore::save(const QHash<QString, QString>& texts) const {
    QJsonObject object;
    for (auto it = texts.begin(); it != texts.end(); ++it)
        object.insert(it.key(), *it);
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);

    // QSaveFile does not create folders, and at the first save this one may not exist yet.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    // The bytes go to a temporary file that replaces the old one only in commit(); leaving earlier
    // discards it and keeps the settings file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcSettings) << "could not write" << m_filePath << ":" << file.errorString();
        return false;
    }
    return true;
}
