/*
 * Brings a database file to the current table layout and keeps a failed opening from being
 * repeated needlessly. openCompanionDatabase goes from folder to connection, tables and added
 * column, stopping at the first error. CompanionDatabaseOpening wraps it and stores the failure
 * with the file's size and modification time when the content is no database.
 */
#include "database_schema.h"

#include "sqlite_connection.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// In this order: each index right after its table.
const QString kSchema[] = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS xp_events ("
                   "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "kind TEXT NOT NULL, "
                   "amount INTEGER NOT NULL, "
                   "detail INTEGER, "
                   "day TEXT NOT NULL, "
                   "created_at INTEGER NOT NULL)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS xp_events_day ON xp_events(day, kind)"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS notes ("
                   "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "day TEXT NOT NULL, "
                   "text TEXT NOT NULL, "
                   "tag TEXT NOT NULL, "
                   "done INTEGER NOT NULL DEFAULT 0, "
                   "created_at INTEGER NOT NULL)"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS notes_day ON notes(day)"),
};

// Whatever stopped the opening, the file must be opened anew before it is tried again.
DbResult<Nothing> fail(const QString& filePath, const QString& reason) {
    return DbResult<Nothing>::failure(
        QStringLiteral("database %1 cannot be used: %2").arg(filePath, reason),
        DbFailure::Unusable);
}

}  // namespace

DbResult<Nothing> openCompanionDatabase(SqliteConnection& connection, const QString& filePath) {
    const QString folder = QFileInfo(filePath).absolutePath();
    // SQLite creates a missing file but not its folder; mkpath also succeeds when the folder is
    // already there.
    if (!QDir().mkpath(folder))
        return fail(filePath, QStringLiteral("cannot create the folder %1").arg(folder));
    // SQLite's default rollback journal with its default synchronous mode (FULL): every
    // statement's transaction is synced to disk before it answers, so a row reported written
    // survives the process being killed, and the machine losing power, right after.
    if (const auto opened = connection.open(filePath); opened.isError())
        return fail(filePath, opened.error());

    // These statements run at each opening and change nothing where the table or index exists, so
    // an opening that stopped halfway is completed by the next.
    for (const QString& statement : kSchema) {
        if (const auto created = connection.execute(statement); created.isError())
            return fail(filePath, created.error());
    }

    // SQLite has no "IF NOT EXISTS" for adding a column, and adding it twice is an error, hence
    // the look at the existing names. A newly created notes table takes this path too, since its
    // CREATE statement lacks remind_at. Rows already present get NULL.
    const auto columns = connection.select(QStringLiteral("PRAGMA table_info(notes)"));
    if (columns.isError())
        return fail(filePath, columns.error());
    const bool hasRemindAt =
        std::any_of(columns.value().begin(), columns.value().end(), [](const SqlRow& column) {
            return column.value(QStringLiteral("name")).toString() == u"remind_at";
        });
    if (!hasRemindAt) {
        const auto added =
            connection.execute(QStringLiteral("ALTER TABLE notes ADD COLUMN remind_at INTEGER"));
        if (added.isError())
            return fail(filePath, added.error());
    }
    return DbResult<Nothing>::success({});
}

CompanionDatabaseOpening::CompanionDatabaseOpening(QString filePath)
    : m_filePath(std::move(filePath)) {}

DbResult<Nothing> CompanionDatabaseOpening::operator()(SqliteConnection& connection) {
    // The stamp and the failure are set together, so a matching stamp means there is a failure to
    // return.
    if (m_notADatabase && *m_notADatabase == stamp())
        return *m_notADatabaseFailure;
    m_notADatabase.reset();
    const DbResult<Nothing> opened = openCompanionDatabase(connection, m_filePath);
    // Other failures, such as a folder that cannot be created, are not remembered, and the next
    // call tries again in full.
    if (opened.isError() && connection.foundNotADatabase()) {
        m_notADatabase = stamp();
        m_notADatabaseFailure = opened;
    }
    return opened;
}

// A missing file gives size -1, which differs from an empty file's 0, so the file appearing or
// vanishing also counts as a change.
CompanionDatabaseOpening::FileStamp CompanionDatabaseOpening::stamp() const {
    const QFileInfo file(m_filePath);
    return file.exists() ? FileStamp{file.size(), file.lastModified().toMSecsSinceEpoch()}
                         : FileStamp{};
}
