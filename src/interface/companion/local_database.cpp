#include "local_database.h"

#include "clock.h"
#include "database_schema.h"
#include "day_key.h"
#include "interface_logging.h"

#include <QStandardPaths>

namespace {

const QString kNoteColumns = QStringLiteral("id, day, text, tag, done, remind_at");

QVariant nullable(std::optional<qint64> value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

std::optional<qint64> optionalInteger(const QVariant& value) {
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

NoteRecord noteFromRow(const SqlRow& row) {
    return {row.value(QStringLiteral("id")).toLongLong(),
            row.value(QStringLiteral("day")).toString(),
            row.value(QStringLiteral("text")).toString(),
            row.value(QStringLiteral("tag")).toString(),
            row.value(QStringLiteral("done")) == QVariant::fromValue(qint64{1}),
            optionalInteger(row.value(QStringLiteral("remind_at")))};
}

// Runs a query and turns its rows into the operation's value.
template <typename T, typename Convert>
DatabaseThread::Job<T> selectJob(const QString& sql, const QVariantList& values, Convert convert) {
    return [sql, values, convert](SqliteConnection& connection) {
        const auto rows = connection.select(sql, values);
        return rows.isError() ? DbResult<T>::failure(rows.error())
                              : DbResult<T>::success(convert(rows.value()));
    };
}

}  // namespace

LocalDatabase::LocalDatabase(QString filePath, const Clock& clock)
    : m_clock(clock), m_thread([filePath = std::move(filePath)](SqliteConnection& connection) {
          auto opened = openCompanionDatabase(connection, filePath);
          if (opened.isError())
              qCWarning(lcDatabase).noquote()
                  << QStringLiteral("%1; going on without XP and notes").arg(opened.error());
          return opened;
      }) {}

QString LocalDatabase::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/asistente.db");
}

void LocalDatabase::openDatabase(QObject* context, DbCallback<DbNothing> answer) {
    m_thread.run<DbNothing>([](SqliteConnection&) { return DbResult<DbNothing>::success({}); },
                            context, std::move(answer));
}

void LocalDatabase::notesOfDay(const QString& day, QObject* context,
                               DbCallback<QList<NoteRecord>> answer) {
    selectNotes(QStringLiteral("SELECT %1 FROM notes WHERE day = $1 ORDER BY done, created_at")
                    .arg(kNoteColumns),
                {day}, context, std::move(answer));
}

void LocalDatabase::addNote(const QString& day, const QString& text, const QString& tag,
                            QObject* context, DbCallback<DbNothing> answer) {
    write(QStringLiteral("INSERT INTO notes (day, text, tag, created_at) VALUES ($1, $2, $3, $4)"),
          {day, text, tag, m_clock.nowMs()}, context, std::move(answer));
}

void LocalDatabase::setNoteDone(qint64 id, bool done, QObject* context,
                                DbCallback<DbNothing> answer) {
    write(QStringLiteral("UPDATE notes SET done = $1 WHERE id = $2"), {done ? 1 : 0, id}, context,
          std::move(answer));
}

void LocalDatabase::deleteNote(qint64 id, QObject* context, DbCallback<DbNothing> answer) {
    write(QStringLiteral("DELETE FROM notes WHERE id = $1"), {id}, context, std::move(answer));
}

void LocalDatabase::setReminder(qint64 id, std::optional<qint64> atMs, QObject* context,
                                DbCallback<DbNothing> answer) {
    write(QStringLiteral("UPDATE notes SET remind_at = $1 WHERE id = $2"), {nullable(atMs), id},
          context, std::move(answer));
}

void LocalDatabase::dueNotes(qint64 limitMs, QObject* context,
                             DbCallback<QList<NoteRecord>> answer) {
    selectNotes(QStringLiteral("SELECT %1 FROM notes WHERE remind_at IS NOT NULL AND remind_at <= "
                               "$1 AND done = 0 ORDER BY remind_at")
                    .arg(kNoteColumns),
                {limitMs}, context, std::move(answer));
}

void LocalDatabase::nextReminderAt(QObject* context, DbCallback<std::optional<qint64>> answer) {
    m_thread.run<std::optional<qint64>>(
        selectJob<std::optional<qint64>>(
            QStringLiteral("SELECT MIN(remind_at) AS at FROM notes WHERE remind_at IS NOT NULL "
                           "AND done = 0"),
            {},
            [](const QList<SqlRow>& rows) {
                return rows.isEmpty() ? std::nullopt
                                      : optionalInteger(rows.first().value(QStringLiteral("at")));
            }),
        context, std::move(answer));
}

void LocalDatabase::totalXp(QObject* context, DbCallback<qint64> answer) {
    m_thread.run<qint64>(
        selectJob<qint64>(QStringLiteral("SELECT SUM(amount) AS total FROM xp_events"), {},
                          [](const QList<SqlRow>& rows) {
                              return rows.isEmpty()
                                         ? 0
                                         : rows.first().value(QStringLiteral("total")).toLongLong();
                          }),
        context, std::move(answer));
}

void LocalDatabase::todayXpByKind(QObject* context, DbCallback<QList<XpKindTotals>> answer) {
    m_thread.run<QList<XpKindTotals>>(
        selectJob<QList<XpKindTotals>>(
            QStringLiteral("SELECT kind, COUNT(*) AS n, SUM(amount) AS xp, SUM(detail) AS minutes "
                           "FROM xp_events WHERE day = $1 GROUP BY kind"),
            {dayKey(m_clock.nowMs())},
            [](const QList<SqlRow>& rows) {
                QList<XpKindTotals> totals;
                for (const SqlRow& row : rows)
                    totals.append({row.value(QStringLiteral("kind")).toString(),
                                   row.value(QStringLiteral("n")).toLongLong(),
                                   row.value(QStringLiteral("xp")).toLongLong(),
                                   optionalInteger(row.value(QStringLiteral("minutes")))});
                return totals;
            }),
        context, std::move(answer));
}

void LocalDatabase::addXpEvent(const QString& kind, qint64 amount, std::optional<qint64> detail,
                               QObject* context, DbCallback<DbNothing> answer) {
    const qint64 now = m_clock.nowMs();
    write(QStringLiteral("INSERT INTO xp_events (kind, amount, detail, day, created_at) VALUES "
                         "($1, $2, $3, $4, $5)"),
          {kind, amount, nullable(detail), dayKey(now), now}, context, std::move(answer));
}

void LocalDatabase::write(const QString& sql, const QVariantList& values, QObject* context,
                          DbCallback<DbNothing> answer) {
    m_thread.run<DbNothing>(
        [sql, values](SqliteConnection& connection) {
            const auto written = connection.execute(sql, values);
            return written.isError() ? DbResult<DbNothing>::failure(written.error())
                                     : DbResult<DbNothing>::success({});
        },
        context, std::move(answer));
}

void LocalDatabase::selectNotes(const QString& sql, const QVariantList& values, QObject* context,
                                DbCallback<QList<NoteRecord>> answer) {
    m_thread.run<QList<NoteRecord>>(
        selectJob<QList<NoteRecord>>(sql, values,
                                     [](const QList<SqlRow>& rows) {
                                         QList<NoteRecord> notes;
                                         for (const SqlRow& row : rows)
                                             notes.append(noteFromRow(row));
                                         return notes;
                                     }),
        context, std::move(answer));
}
