#pragma once

#include "db_result.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// One row of a query, keyed by column name. NULL columns are null QVariants, INTEGER columns
// qint64, REAL double, TEXT QString and BLOB QByteArray.
using SqlRow = QVariantMap;

struct ExecuteResult {
    qint64 rowsAffected = 0;
    qint64 lastInsertId = 0;
};

// A thin wrapper over one SQLite connection, used from one thread at a time.
//
// A statement names its parameters $1, $2, ...: value i is bound to $i wherever $i stands, and
// every parameter must have its value. Values are always bound, never pasted into the SQL text.
// Bound values may be null, bool, integers, double, QString or QByteArray.
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    Q_DISABLE_COPY_MOVE(SqliteConnection)

    // Opens the file, creating it when missing. Opening reads nothing and writes nothing: a file
    // that is not a database is only refused by the first statement, and is never changed.
    DbResult<Nothing> open(const QString& filePath);
    // Lets the file go; open() may be called again.
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // SQLite opens a file it may not write read-only, and the connection stays so even once the
    // file can be written again.
    bool isReadOnly() const;
    // Whether the last statement found that the file is no database at all.
    bool foundNotADatabase() const;
    // The connection must be open.
    DbResult<ExecuteResult> execute(const QString& sql, const QVariantList& values = {});
    DbResult<QList<SqlRow>> select(const QString& sql, const QVariantList& values = {});

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    // Null on failure, with the reason in `error`.
    Statement prepare(const QString& sql, const QVariantList& values, QString& error);
    // Steps the statement to its end, collecting the rows when `rows` is given.
    bool run(sqlite3_stmt* statement, QList<SqlRow>* rows, QString& error);
    QString lastError() const;
    // Why the last statement failed, from SQLite's error code.
    DbFailure lastFailureKind() const;

    sqlite3* m_db = nullptr;
};
