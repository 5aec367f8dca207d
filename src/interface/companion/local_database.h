#pragma once

#include "database_thread.h"
#include "db_result.h"
#include "note_record.h"
#include "xp_kind_totals.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class Clock;
class Timer;

// The companion's lasting data: the log of XP events and the notes with their reminders, in one
// SQLite file worked on a database thread of its own.
//
// Every operation answers later through its callback, on the thread that made this object, and
// not at all once `context` is gone. The first operation opens the file (see
// openCompanionDatabase) and every later one waits for that.
//
// Backup tools, sync clients and virus scanners hold files for a while, disks fill up and files
// turn read-only: the database may be unusable for a time. Then:
// - the file is opened again by later operations, and once a minute on its own, until it can be
//   written (a file that is no database, or another program's, only once it has changed);
// - what the user made (a glass, a finished focus block, a note) is kept in memory in its order,
//   with its own time and day, and written once the file can be written again; its caller is
//   answered the failure at once;
// - troubleBegan() is signalled once, and troubleEnded() once the file can be written again and
//   everything kept was written.
class LocalDatabase final : public QObject {
    Q_OBJECT
public:
    LocalDatabase(QString filePath, Clock& clock, QObject* parent = nullptr);
    ~LocalDatabase() override;

    // "asistente.db" in the per-user data folder.
    static QString defaultFilePath();
    const QString& filePath() const { return m_filePath; }

    static constexpr qint64 kRetryMs = 60'000;

    // Opening on its own, for whoever wants to know early whether the database can be used.
    void openDatabase(QObject* context, DbCallback<Nothing> answer);

    // The notes of a day: those not done first, each group oldest first.
    void notesOfDay(const QString& day, QObject* context, DbCallback<QList<NoteRecord>> answer);
    // A note created now, not done and without a reminder. Kept until it can be written.
    void addNote(const QString& day, const QString& text, const QString& tag, QObject* context,
                 DbCallback<Nothing> answer);
    void setNoteDone(qint64 id, bool done, QObject* context, DbCallback<Nothing> answer);
    void deleteNote(qint64 id, QObject* context, DbCallback<Nothing> answer);
    // `atMs` in milliseconds since 1970-01-01 UTC; none clears the reminder.
    void setReminder(qint64 id, std::optional<qint64> atMs, QObject* context,
                     DbCallback<Nothing> answer);
    // The notes not done whose reminder is at or before `limitMs`, earliest first.
    void dueNotes(qint64 limitMs, QObject* context, DbCallback<QList<NoteRecord>> answer);
    // The earliest reminder of a note not done; none when no note waits. With `afterMs`, the
    // earliest one later than that.
    void nextReminderAt(QObject* context, DbCallback<std::optional<qint64>> answer,
                        std::optional<qint64> afterMs = std::nullopt);

    // The sum of all XP events, 0 when there are none.
    void totalXp(QObject* context, DbCallback<qint64> answer);
    // Today's XP events added up per kind, one entry for each kind present today.
    void todayXpByKind(QObject* context, DbCallback<QList<XpKindTotals>> answer);
    // A glass of water drunk now: its XP by the glasses already logged on its day (see waterXp).
    // Answers that XP. Kept until it can be written, and then counted against its own day.
    void addWater(QObject* context, DbCallback<qint64> answer);
    // An XP event of today, written now, or of the time `atMs` and its day. `detail` is the focus
    // minutes of a focus event. Kept until it can be written.
    void addXpEvent(const QString& kind, qint64 amount, std::optional<qint64> detail,
                    QObject* context, DbCallback<Nothing> answer,
                    std::optional<qint64> atMs = std::nullopt);

    // Whether the database could not be used and that has not passed yet.
    bool isTroubled() const { return m_troubled; }
    // Whether that is because the file is a database of another program, which is left alone.
    bool isAnotherProgramsFile() const { return m_anotherProgramsFile; }
    // How many acts of the user wait to be written.
    qsizetype heldWrites() const { return m_held.size(); }

signals:
    void troubleBegan();
    void troubleEnded();

private:
    using Access = DatabaseThread::Access;
    struct HeldWrite {
        DatabaseThread::Job<qint64> job;
        // Empty once answered.
        DbCallback<qint64> answer;
    };

    template <typename T>
    void run(Access access, DatabaseThread::Job<T> job, QObject* context, DbCallback<T> answer);
    void write(const QString& sql, const QVariantList& values, QObject* context,
               DbCallback<Nothing> answer);
    void hold(DatabaseThread::Job<qint64> job, QObject* context, DbCallback<qint64> answer);
    void writeNextHeld();
    void selectNotes(const QString& sql, const QVariantList& values, QObject* context,
                     DbCallback<QList<NoteRecord>> answer);
    // Asks whether the file can be written now, without writing it.
    void probe();
    void retry();
    template <typename T>
    void observe(Access access, const DbResult<T>& result);
    void enterTrouble(const QString& reason, DbFailure kind);
    void leaveTroubleWhenDone();

    Clock& m_clock;
    const QString m_filePath;
    DatabaseThread m_thread;
    std::unique_ptr<Timer> m_retryTimer;
    QList<HeldWrite> m_held;
    bool m_writingHeld = false;
    bool m_probing = false;
    bool m_troubled = false;
    bool m_anotherProgramsFile = false;
};
