#include "database_schema.h"

#include "sqlite_connection.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <span>

namespace {

struct Column {
    QString name;
    QString declaration;
};

struct Table {
    QString name;
    QList<Column> columns;
    // Added to files made before it existed.
    QList<Column> laterColumns;
    QString index;
    QString indexedColumns;
};

// In this order: each index right after its table.
const Table kTables[] = {
    {QStringLiteral("xp_events"),
     {{QStringLiteral("id"), QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")},
      {QStringLiteral("kind"), QStringLiteral("TEXT NOT NULL")},
      {QStringLiteral("amount"), QStringLiteral("INTEGER NOT NULL")},
      {QStringLiteral("detail"), QStringLiteral("INTEGER")},
      {QStringLiteral("day"), QStringLiteral("TEXT NOT NULL")},
      {QStringLiteral("created_at"), QStringLiteral("INTEGER NOT NULL")}},
     {},
     QStringLiteral("xp_events_day"),
     QStringLiteral("day, kind")},
    {QStringLiteral("notes"),
     {{QStringLiteral("id"), QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")},
      {QStringLiteral("day"), QStringLiteral("TEXT NOT NULL")},
      {QStringLiteral("text"), QStringLiteral("TEXT NOT NULL")},
      {QStringLiteral("tag"), QStringLiteral("TEXT NOT NULL")},
      {QStringLiteral("done"), QStringLiteral("INTEGER NOT NULL DEFAULT 0")},
      {QStringLiteral("created_at"), QStringLiteral("INTEGER NOT NULL")}},
     {{QStringLiteral("remind_at"), QStringLiteral("INTEGER")}},
     QStringLiteral("notes_day"),
     QStringLiteral("day")},
};

QStringList columnNames(std::span<const Column> columns) {
    QStringList names;
    for (const Column& column : columns)
        names.append(column.name);
    return names;
}

QString createTable(const Table& table) {
    QStringList columns;
    for (const Column& column : table.columns)
        columns.append(column.name + u' ' + column.declaration);
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(table.name, columns.join(QStringLiteral(", ")));
}

QString createIndex(const Table& table) {
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(%3)")
        .arg(table.index, table.name, table.indexedColumns);
}

// Whatever stopped the opening, the file must be opened anew before it is tried again.
DbResult<Nothing> fail(const QString& filePath, const QString& reason,
                       DbFailure kind = DbFailure::Unusable) {
    return DbResult<Nothing>::failure(
        QStringLiteral("database %1 cannot be used: %2").arg(filePath, reason), kind);
}

// The names of `table`'s columns in the file, in their order.
DbResult<QStringList> columnsInFile(SqliteConnection& connection, const QString& table) {
    const auto rows = connection.select(
        QStringLiteral("SELECT name FROM pragma_table_info($1) ORDER BY cid"), {table});
    if (rows.isError())
        return DbResult<QStringList>::failureOf(rows);
    QStringList names;
    for (const SqlRow& row : rows.value())
        names.append(row.value(QStringLiteral("name")).toString());
    return DbResult<QStringList>::success(names);
}

// Whether every table and index in an unmarked file is one of ours as some version of this
// program made it; SQLite's own tables aside. An empty file holds nothing that is not ours.
DbResult<bool> holdsOnlyOurs(SqliteConnection& connection) {
    const auto objects = connection.select(QStringLiteral(
        "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    if (objects.isError())
        return DbResult<bool>::failureOf(objects);
    for (const SqlRow& object : objects.value()) {
        const QString type = object.value(QStringLiteral("type")).toString();
        const QString name = object.value(QStringLiteral("name")).toString();
        const bool isTable = type == u"table";
        if (!isTable && type != u"index")
            return DbResult<bool>::success(false);
        const auto ours = std::find_if(std::begin(kTables), std::end(kTables), [&](const Table& t) {
            return (isTable ? t.name : t.index) == name;
        });
        if (ours == std::end(kTables))
            return DbResult<bool>::success(false);
        if (!isTable)
            continue;
        const auto columns = columnsInFile(connection, name);
        if (columns.isError())
            return DbResult<bool>::failureOf(columns);
        const QStringList first = columnNames(ours->columns);
        if (columns.value() != first && columns.value() != first + columnNames(ours->laterColumns))
            return DbResult<bool>::success(false);
    }
    return DbResult<bool>::success(true);
}

// Marks the file as ours when it is new or from a version that did not mark it; refuses, before
// anything is written, a database of another program.
DbResult<Nothing> claimFile(SqliteConnection& connection, const QString& filePath) {
    const auto marked = connection.select(QStringLiteral("PRAGMA application_id"));
    if (marked.isError())
        return fail(filePath, marked.error());
    const qint64 id = marked.value().value(0).value(QStringLiteral("application_id")).toLongLong();
    if (id == kCompanionApplicationId)
        return DbResult<Nothing>::success({});
    const QString notOurs = QStringLiteral("it is a database of another program");
    if (id != 0)
        return fail(filePath, QStringLiteral("%1 (application id %2)").arg(notOurs).arg(id),
                    DbFailure::NotOurs);
    const auto onlyOurs = holdsOnlyOurs(connection);
    if (onlyOurs.isError())
        return fail(filePath, onlyOurs.error());
    if (!onlyOurs.value())
        return fail(filePath, QStringLiteral("%1 (its tables are not ours)").arg(notOurs),
                    DbFailure::NotOurs);
    // A file that can only be read is marked once it can be written.
    if (connection.isReadOnly())
        return DbResult<Nothing>::success({});
    const auto mark = connection.execute(
        QStringLiteral("PRAGMA application_id = %1").arg(kCompanionApplicationId));
    return mark.isError() ? fail(filePath, mark.error()) : DbResult<Nothing>::success({});
}

}  // namespace

DbResult<Nothing> openCompanionDatabase(SqliteConnection& connection, const QString& filePath) {
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(filePath, QStringLiteral("cannot create the folder %1").arg(folder));
    // SQLite's default rollback journal with its default synchronous mode (FULL): every
    // statement's transaction is synced to disk before it answers, so a row reported written
    // survives the process being killed, and the machine losing power, right after.
    if (const auto opened = connection.open(filePath); opened.isError())
        return fail(filePath, opened.error());
    if (const auto claimed = claimFile(connection, filePath); claimed.isError())
        return claimed;

    for (const Table& table : kTables) {
        for (const QString& statement : {createTable(table), createIndex(table)}) {
            if (const auto created = connection.execute(statement); created.isError())
                return fail(filePath, created.error());
        }
    }
    for (const Table& table : kTables) {
        const auto columns = columnsInFile(connection, table.name);
        if (columns.isError())
            return fail(filePath, columns.error());
        for (const Column& later : table.laterColumns) {
            if (columns.value().contains(later.name))
                continue;
            const auto added =
                connection.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                       .arg(table.name, later.name, later.declaration));
            if (added.isError())
                return fail(filePath, added.error());
        }
    }
    return DbResult<Nothing>::success({});
}

CompanionDatabaseOpening::CompanionDatabaseOpening(QString filePath)
    : m_filePath(std::move(filePath)) {}

DbResult<Nothing> CompanionDatabaseOpening::operator()(SqliteConnection& connection) {
    if (m_leftAlone && *m_leftAlone == stamp())
        return *m_leftAloneFailure;
    m_leftAlone.reset();
    const DbResult<Nothing> opened = openCompanionDatabase(connection, m_filePath);
    if (opened.isError() &&
        (connection.foundNotADatabase() || opened.failureKind() == DbFailure::NotOurs)) {
        m_leftAlone = stamp();
        m_leftAloneFailure = opened;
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
