/*
 * Turns each operation into a job for the database thread and brings its result back to the
 * caller's callback. Reads and changes to existing notes go through run, which lets observe judge
 * the result before the caller hears it. New notes, water and XP events go through hold into the
 * queue m_held, written one at a time from the front. A failure that may pass sets m_troubled and
 * starts the retry timer; the trouble ends only when a write or probe passes and the queue is
 * empty.
 */
#include "local_database.h"

#include "clock.h"
#include "database_schema.h"
#include "day_key.h"
#include "interface_logging.h"
#include "xp_rules.h"

#include <QPointer>
#include <QStandardPaths>

namespace {

// Has to name every column that noteFromRow reads, since both note queries are built from it.
const QString kNoteColumns = QStringLiteral("id, day, text, tag, done, remind_at");

QVariant nullable(std::optional<qint64> value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

// Keeps SQL NULL apart from a stored 0, which toLongLong alone would merge.
std::optional<qint64> optionalInteger(const QVariant& value) {
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

NoteRecord noteFromRow(const SqlRow& row) {
    // The values fill NoteRecord by position, so their order has to follow the order of its
    // fields.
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
    // The job runs later on the database thread, so it holds its own copies of the SQL, the values
    // and the converter.
    return [sql, values, convert](SqliteConnection& connection) {
        const auto rows = connection.select(sql, values);
        return rows.isError() ? DbResult<T>::failureOf(rows)
                              : DbResult<T>::success(convert(rows.value()));
    };
}

// Runs one statement; answers `value` once it is done.
template <typename T>
DatabaseThread::Job<T> writeJob(const QString& sql, const QVariantList& values, T value) {
    return [sql, values, value](SqliteConnection& connection) {
        const auto written = connection.execute(sql, values);
        return written.isError() ? DbResult<T>::failureOf(written) : DbResult<T>::success(value);
    };
}

const QString kInsertXpEvent = QStringLiteral(
    "INSERT INTO xp_events (kind, amount, detail, day, created_at) VALUES ($1, $2, $3, $4, $5)");

// A glass drunk at `atMs`: its XP comes from the glasses already logged on its own day, counted
// right before it is written, on the one thread that writes them.
DatabaseThread::Job<qint64> waterJob(qint64 atMs) {
    // The day is fixed when the job is made, not when it runs: a glass drunk at 23:59 and written
    // at 00:10 still counts against the earlier day.
    const QString day = dayKey(atMs);
    return [day, atMs](SqliteConnection& connection) {
        const auto counted =
            connection.select(QStringLiteral("SELECT COUNT(*) AS n FROM xp_events WHERE day = $1 "
                                             "AND kind = 'water'"),
                              {day});
        if (counted.isError())
            return DbResult<qint64>::failureOf(counted);
        const qint64 glasses =
            counted.value().isEmpty()
                ? 0
                : counted.value().first().value(QStringLiteral("n")).toLongLong();
        // The count leaves out the glass being written: with two already logged that day, the XP
        // is waterXp(2).
        const qint64 xp = waterXp(glasses);
        const auto written = connection.execute(
            kInsertXpEvent, {QStringLiteral("water"), xp, QVariant(), day, atMs});
        return written.isError() ? DbResult<qint64>::failureOf(written)
                                 : DbResult<qint64>::success(xp);
    };
}

// Takes a write lock and gives it back at once: passes only when a write would.
DbResult<Nothing> probeWrite(SqliteConnection& connection) {
    // Asked first because SQLite lets BEGIN IMMEDIATE pass on a read-only database as a mere read
    // transaction, which would make the probe succeed wrongly.
    if (connection.isReadOnly())
        return DbResult<Nothing>::failure(QStringLiteral("attempt to write a readonly database"),
                                          DbFailure::Busy);
    // IMMEDIATE asks for the write lock now, where a plain BEGIN would put it off until the first
    // write and prove nothing.
    const auto begun = connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
    if (begun.isError())
        return DbResult<Nothing>::failureOf(begun);
    const auto ended = connection.execute(QStringLiteral("ROLLBACK"));
    return ended.isError() ? DbResult<Nothing>::failureOf(ended) : DbResult<Nothing>::success({});
}

// The caller's answer, only while its context lives.
template <typename T>
DbCallback<T> guarded(QObject* context, DbCallback<T> answer) {
    // QPointer turns null when the context is destroyed, so a late result is dropped. A null
    // context therefore gets no answer at all.
    return [guard = QPointer<QObject>(context), answer = std::move(answer)](const DbResult<T>& r) {
        if (guard && answer)
            answer(r);
    };
}

}  // namespace

// m_filePath is declared before m_thread in the class, so it is already set when the opening is
// built from it.
LocalDatabase::LocalDatabase(QString filePath, Clock& clock, QObject* parent)
    : QObject(parent),
      m_clock(clock),
      m_filePath(std::move(filePath)),
      m_thread(CompanionDatabaseOpening(m_filePath), clock),
      m_retryTimer(clock.createTimer()) {}

// The queue lives only in memory, so acts still waiting here are lost and the log is their only
// trace.
LocalDatabase::~LocalDatabase() {
    if (!m_held.isEmpty())
        qCWarning(lcDatabase) << m_held.size() << "acts could not be written before the end";
}

QString LocalDatabase::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/asistente.db");
}

void LocalDatabase::openDatabase(QObject* context, DbCallback<Nothing> answer) {
    // The job itself does nothing: running any job makes the thread open the file first, and a
    // failure to open comes back as the answer.
    run<Nothing>(
        Access::Read, [](SqliteConnection&) { return DbResult<Nothing>::success({}); }, context,
        std::move(answer));
}

void LocalDatabase::notesOfDay(const QString& day, QObject* context,
                               DbCallback<QList<NoteRecord>> answer) {
    // The %1 is filled with the column list here, while $1 stays in the text as the bound day.
    // Ordering by done puts 0 before 1.
    selectNotes(QStringLiteral("SELECT %1 FROM notes WHERE day = $1 ORDER BY done, created_at")
                    .arg(kNoteColumns),
                {day}, context, std::move(answer));
}

void LocalDatabase::addNote(const QString& day, const QString& text, const QString& tag,
                            QObject* context, DbCallback<Nothing> answer) {
    // The queue holds only jobs that answer a qint64, so the note's job answers a 0 that is thrown
    // away. Its creation time is read now, so a delayed write keeps the moment the note was made.
    hold(writeJob<qint64>(
             QStringLiteral(
                 "INSERT INTO notes (day, text, tag, created_at) VALUES ($1, $2, $3, $4)"),
             {day, text, tag, m_clock.nowMs()}, 0),
         context, [answer = std::move(answer)](const DbResult<qint64>& added) {
             answer(added.isError() ? DbResult<Nothing>::failureOf(added)
                                    : DbResult<Nothing>::success({}));
         });
}

void LocalDatabase::setNoteDone(qint64 id, bool done, QObject* context,
                                DbCallback<Nothing> answer) {
    // Goes past the queue: if this fails the caller is told, and the change is not kept for a
    // later try. The same holds for deleting a note and setting a reminder.
    write(QStringLiteral("UPDATE notes SET done = $1 WHERE id = $2"), {done ? 1 : 0, id}, context,
          std::move(answer));
}

void LocalDatabase::deleteNote(qint64 id, QObject* context, DbCallback<Nothing> answer) {
    write(QStringLiteral("DELETE FROM notes WHERE id = $1"), {id}, context, std::move(answer));
}

void LocalDatabase::setReminder(qint64 id, std::optional<qint64> atMs, QObject* context,
                                DbCallback<Nothing> answer) {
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

void LocalDatabase::nextReminderAt(QObject* context, DbCallback<std::optional<qint64>> answer,
                                   std::optional<qint64> afterMs) {
    // The limit is added as a strict "later than", so passing the time of a reminder already
    // handled does not return that one again.
    const QString sql = QStringLiteral(
        "SELECT MIN(remind_at) AS at FROM notes WHERE remind_at IS NOT NULL AND done = 0");
    run<std::optional<qint64>>(
        Access::Read,
        selectJob<std::optional<qint64>>(
            afterMs ? sql + QStringLiteral(" AND remind_at > $1") : sql,
            afterMs ? QVariantList{*afterMs} : QVariantList{},
            [](const QList<SqlRow>& rows) {
                // MIN over no matching notes still gives one row, holding NULL, which becomes none
                // here.
                return rows.isEmpty() ? std::nullopt
                                      : optionalInteger(rows.first().value(QStringLiteral("at")));
            }),
        context, std::move(answer));
}

void LocalDatabase::totalXp(QObject* context, DbCallback<qint64> answer) {
    run<qint64>(
        Access::Read,
        selectJob<qint64>(QStringLiteral("SELECT SUM(amount) AS total FROM xp_events"), {},
                          [](const QList<SqlRow>& rows) {
                              // SUM over an empty table is NULL, which toLongLong turns into 0.
                              return rows.isEmpty()
                                         ? 0
                                         : rows.first().value(QStringLiteral("total")).toLongLong();
                          }),
        context, std::move(answer));
}

void LocalDatabase::todayXpByKind(QObject* context, DbCallback<QList<XpKindTotals>> answer) {
    run<QList<XpKindTotals>>(
        Access::Read,
        selectJob<QList<XpKindTotals>>(
            QStringLiteral("SELECT kind, COUNT(*) AS n, SUM(amount) AS xp, SUM(detail) AS minutes "
                           "FROM xp_events WHERE day = $1 GROUP BY kind"),
            {dayKey(m_clock.nowMs())},
            [](const QList<SqlRow>& rows) {
                // SUM skips NULL details, so a kind whose events carry none has no minutes instead
                // of 0.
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

void LocalDatabase::addWater(QObject* context, DbCallback<qint64> answer) {
    hold(waterJob(m_clock.nowMs()), context, std::move(answer));
}

void LocalDatabase::addXpEvent(const QString& kind, qint64 amount, std::optional<qint64> detail,
                               QObject* context, DbCallback<Nothing> answer,
                               std::optional<qint64> atMs) {
    const qint64 at = atMs.value_or(m_clock.nowMs());
    // The day and the timestamp come from the same moment, so a focus block that ended yesterday
    // is logged under yesterday even when written today.
    hold(writeJob<qint64>(kInsertXpEvent, {kind, amount, nullable(detail), dayKey(at), at}, amount),
         context, [answer = std::move(answer)](const DbResult<qint64>& added) {
             answer(added.isError() ? DbResult<Nothing>::failureOf(added)
                                    : DbResult<Nothing>::success({}));
         });
}

template <typename T>
void LocalDatabase::run(Access access, DatabaseThread::Job<T> job, QObject* context,
                        DbCallback<T> answer) {
    // The thread gets this object as context and not the caller's, so observe sees the result even
    // when the caller is gone. It runs before the reply, so a callback that asks isTroubled() gets
    // the new state.
    m_thread.run<T>(
        access, std::move(job), this,
        [this, access, reply = guarded(context, std::move(answer))](const DbResult<T>& result) {
            observe(access, result);
            reply(result);
        });
}

void LocalDatabase::write(const QString& sql, const QVariantList& values, QObject* context,
                          DbCallback<Nothing> answer) {
    run<Nothing>(Access::Write, writeJob<Nothing>(sql, values, {}), context, std::move(answer));
}

// Acts of the user are written one after the other in the order they came, each only once every
// act before it is written.
void LocalDatabase::hold(DatabaseThread::Job<qint64> job, QObject* context,
                         DbCallback<qint64> answer) {
    // Queued even when the database is troubled; the attempt right after then doubles as a retry.
    m_held.append({std::move(job), guarded(context, std::move(answer))});
    writeNextHeld();
}

void LocalDatabase::writeNextHeld() {
    // One held write at a time keeps the order and stops the front act from being sent twice. The
    // callback below starts the next one.
    if (m_writingHeld || m_held.isEmpty())
        return;
    m_writingHeld = true;
    m_thread.run<qint64>(
        Access::Write, m_held.first().job, this, [this](const DbResult<qint64>& result) {
            m_writingHeld = false;
            if (result.isTrouble()) {
                // Every act waiting is told at once; each stays to be written.
                for (HeldWrite& held : m_held) {
                    // Exchanged for an empty callback, so an act that is written later does not
                    // answer its caller a second time.
                    if (held.answer)
                        std::exchange(held.answer, {})(result);
                }
                enterTrouble(result.error(), result.failureKind());
                return;
            }
            // Taken out before its answer is called: a callback that queues another act starts the
            // next write, not this one again.
            HeldWrite written = m_held.takeFirst();
            if (written.answer)
                written.answer(result);
            // An error that is not trouble would come back on each try, so the act is dropped and
            // the ones behind it go on.
            if (result.isError())
                qCWarning(lcDatabase).noquote() << "an act could not be written:" << result.error();
            if (m_held.isEmpty())
                leaveTroubleWhenDone();
            else
                writeNextHeld();
        });
}

void LocalDatabase::selectNotes(const QString& sql, const QVariantList& values, QObject* context,
                                DbCallback<QList<NoteRecord>> answer) {
    run<QList<NoteRecord>>(Access::Read,
                           selectJob<QList<NoteRecord>>(sql, values,
                                                        [](const QList<SqlRow>& rows) {
                                                            QList<NoteRecord> notes;
                                                            for (const SqlRow& row : rows)
                                                                notes.append(noteFromRow(row));
                                                            return notes;
                                                        }),
                           context, std::move(answer));
}

void LocalDatabase::probe() {
    // The retry timer and each passing operation can both ask for a probe; one under way answers
    // for them all.
    if (m_probing)
        return;
    m_probing = true;
    m_thread.run<Nothing>(Access::Write, probeWrite, this, [this](const DbResult<Nothing>& result) {
        m_probing = false;
        if (result.isError())
            enterTrouble(result.error(), result.failureKind());
        else
            leaveTroubleWhenDone();
    });
}

// Waiting acts are their own test of the file; the probe is needed only when there is nothing to
// write.
void LocalDatabase::retry() {
    if (!m_held.isEmpty())
        writeNextHeld();
    else
        probe();
}

template <typename T>
void LocalDatabase::observe(Access access, const DbResult<T>& result) {
    if (result.isTrouble()) {
        // A read held up by another program's lock is no sign that writes fail.
        if (access == Access::Write || result.failureKind() != DbFailure::Busy)
            enterTrouble(result.error(), result.failureKind());
    } else if (m_troubled) {
        // Something passed: the next act, or the next minute, need not wait to find out.
        retry();
    }
}

// Called on each failure, not just the first: the reason follows the latest one and the timer is
// started again, while the warning and the signal come once per spell of trouble.
void LocalDatabase::enterTrouble(const QString& reason, DbFailure kind) {
    m_anotherProgramsFile = kind == DbFailure::NotOurs;
    m_retryTimer->start(kRetryMs, [this] { retry(); });
    if (m_troubled)
        return;
    // Set before the signal, so that a slot asking isTroubled() already gets true.
    m_troubled = true;
    qCWarning(lcDatabase).noquote()
        << QStringLiteral("%1; keeping what is done meanwhile and trying again").arg(reason);
    emit troubleBegan();
}

void LocalDatabase::leaveTroubleWhenDone() {
    // A probe can pass while a new act has just been queued; the trouble then lasts until that act
    // is written, so troubleEnded means nothing is left waiting.
    if (!m_troubled || !m_held.isEmpty())
        return;
    m_troubled = false;
    m_anotherProgramsFile = false;
    m_retryTimer->stop();
    qCInfo(lcDatabase) << "the database can be written again";
    emit troubleEnded();
}
