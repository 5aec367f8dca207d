/*
 * Runs single SQL statements on one SQLite handle and reports each outcome as a DbResult.
 * execute() and select() share one path: prepare() compiles the text and binds the values, run()
 * steps the statement to its end, and the owning pointer finalizes it on leaving scope. Failure
 * kinds come from the handle's latest error code, so they are read before another statement can
 * replace it. open() must have succeeded before either call, and close() returns the object to its
 * unopened state.
 */
#include "sqlite_connection.h"

#include <sqlite3.h>

namespace {

// Another connection to the file (a copy of the program on its way out, a backup tool) may hold
// its lock for a moment: wait for it rather than fail at once.
constexpr int kBusyTimeoutMs = 5000;

bool bindValue(sqlite3_stmt* statement, int index, const QVariant& value) {
    // Tested before the type, since an empty variant has no type that the switch would accept.
    if (value.isNull())
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            // SQLite has no separate bool or unsigned type: a bool is stored as 0 or 1, and a UInt
            // fits in 64 signed bits.
            return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
        case QMetaType::Double:
            return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
        case QMetaType::QString: {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes; `text` is gone at the end of this
            // case, before the statement is stepped.
            return sqlite3_bind_text64(statement, index, text.constData(),
                                       static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                       SQLITE_UTF8) == SQLITE_OK;
        }
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            return sqlite3_bind_blob64(statement, index, bytes.constData(),
                                       static_cast<sqlite3_uint64>(bytes.size()),
                                       SQLITE_TRANSIENT) == SQLITE_OK;
        }
        // Unsigned 64-bit integers also end here, so prepare() refuses them instead of wrapping
        // large values.
        default:
            return false;
    }
}

QVariant columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return QVariant::fromValue(qint64{sqlite3_column_int64(statement, column)});
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_TEXT:
            // The byte count is passed so that text with an embedded NUL is not cut short.
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                sqlite3_column_bytes(statement, column));
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                              sqlite3_column_bytes(statement, column));
        default:
            return {};
    }
}

}  // namespace

SqliteConnection::~SqliteConnection() {
    close();
}

void SqliteConnection::close() {
    // Closing a null handle does nothing, so the destructor may follow an earlier close().
    // Statements live only inside execute() and select(), so none is left to keep the handle busy.
    sqlite3_close(m_db);
    m_db = nullptr;
}

bool SqliteConnection::isReadOnly() const {
    return m_db != nullptr && sqlite3_db_readonly(m_db, "main") == 1;
}

void SqliteConnection::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

DbResult<Nothing> SqliteConnection::open(const QString& filePath) {
    Q_ASSERT(!m_db);
    const int code = sqlite3_open_v2(filePath.toUtf8().constData(), &m_db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // Without one, only the code can supply the text.
        const QString error = m_db ? lastError() : QString::fromUtf8(sqlite3_errstr(code));
        close();
        return DbResult<Nothing>::failure(error, DbFailure::Unusable);
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    return DbResult<Nothing>::success({});
}

DbResult<ExecuteResult> SqliteConnection::execute(const QString& sql, const QVariantList& values) {
    QString error;
    const Statement statement = prepare(sql, values, error);
    if (!statement || !run(statement.get(), nullptr, error))
        return DbResult<ExecuteResult>::failure(error, lastFailureKind());
    // Both numbers belong to the connection: after a statement that is no INSERT, UPDATE or DELETE
    // they still describe an earlier one.
    return DbResult<ExecuteResult>::success(
        {sqlite3_changes64(m_db), sqlite3_last_insert_rowid(m_db)});
}

DbResult<QList<SqlRow>> SqliteConnection::select(const QString& sql, const QVariantList& values) {
    QString error;
    QList<SqlRow> rows;
    const Statement statement = prepare(sql, values, error);
    // Rows gathered before a failing step are dropped; the caller gets the error alone.
    if (!statement || !run(statement.get(), &rows, error))
        return DbResult<QList<SqlRow>>::failure(error, lastFailureKind());
    return DbResult<QList<SqlRow>>::success(std::move(rows));
}

SqliteConnection::Statement SqliteConnection::prepare(const QString& sql,
                                                      const QVariantList& values, QString& error) {
    Q_ASSERT(m_db);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()), &raw, &tail) !=
        SQLITE_OK) {
        error = lastError();
        return {};
    }
    Statement statement(raw);
    // SQLite reports success with a null statement when the text is empty or holds only a comment.
    if (!statement) {
        error = QStringLiteral("no statement in \"%1\"").arg(sql);
        return {};
    }
    // Only the first statement would run: refuse the text rather than skip part of it.
    if (!QByteArray(tail, text.constData() + text.size() - tail).trimmed().isEmpty()) {
        // For "SELECT 1; SELECT 2" the tail is " SELECT 2". White space after the semicolon
        // passes, but a comment there is refused too.
        error = QStringLiteral("more than one statement in \"%1\"").arg(sql);
        return {};
    }

    // A repeated name counts once: "a = $1 OR b = $1" has one parameter and takes one value.
    const int count = sqlite3_bind_parameter_count(statement.get());
    if (count != values.size()) {
        error = QStringLiteral("%1 values given for %2 parameters in \"%3\"")
                    .arg(values.size())
                    .arg(count)
                    .arg(sql);
        return {};
    }
    for (int index = 1; index <= count; ++index) {
        // SQLite numbers these parameters by first appearance, not by the digits in their names.
        // In "VALUES ($2, $1)" index 1 is named $2 and so gets values.at(1).
        const QByteArray name(sqlite3_bind_parameter_name(statement.get(), index));
        bool isNumber = false;
        // A bare "?" has no name and "$name" has no number, so both are refused below.
        const int number = name.startsWith('$') ? name.mid(1).toInt(&isNumber) : 0;
        if (!isNumber || number < 1 || number > values.size()) {
            error = QStringLiteral("parameter \"%1\" is none of $1 to $%2 in \"%3\"")
                        .arg(QString::fromUtf8(name))
                        .arg(values.size())
                        .arg(sql);
            return {};
        }
        const QVariant& value = values.at(number - 1);
        if (!bindValue(statement.get(), index, value)) {
            error = QStringLiteral("cannot bind a value of type %1 to $%2")
                        .arg(QString::fromUtf8(value.typeName()))
                        .arg(number);
            return {};
        }
    }
    return statement;
}

bool SqliteConnection::run(sqlite3_stmt* statement, QList<SqlRow>* rows, QString& error) {
    int code = SQLITE_OK;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        // Rows nobody asked for are still stepped over, so the statement runs to completion.
        if (!rows)
            continue;
        SqlRow row;
        // Rows are keyed by name, so of two columns with the same name only the later survives; an
        // alias keeps both.
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row.insert(QString::fromUtf8(sqlite3_column_name(statement, column)),
                       columnValue(statement, column));
        rows->append(std::move(row));
    }
    // Any code other than SQLITE_DONE is a failure, including a lock that outlasted the busy
    // timeout.
    if (code != SQLITE_DONE) {
        error = lastError();
        return false;
    }
    return true;
}

QString SqliteConnection::lastError() const {
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

bool SqliteConnection::foundNotADatabase() const {
    return m_db != nullptr && sqlite3_errcode(m_db) == SQLITE_NOTADB;
}

DbFailure SqliteConnection::lastFailureKind() const {
    // The low byte is the primary code, so extended codes join their family: 517
    // (SQLITE_BUSY_SNAPSHOT) & 0xff is 5, SQLITE_BUSY.
    switch (sqlite3_errcode(m_db) & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_PERM:
        case SQLITE_CORRUPT:
            return DbFailure::Busy;
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_NOTADB:
        case SQLITE_NOLFS:
            return DbFailure::Unusable;
        // Texts and values that prepare() refuses by its own checks land here too, as SQLite
        // itself recorded no error.
        default:
            return DbFailure::Statement;
    }
}
