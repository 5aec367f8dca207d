#pragma once

#include "database_thread.h"
#include "db_result.h"
#include "note_record.h"
#include "xp_kind_totals.h"

#include <QList>
#include <QString>

#include <optional>

class Clock;
class QObject;

// The companion's lasting data: the log of XP events and the notes with their reminders, in one
// SQLite file worked on a database thread of its own.
//
// Every operation answers later through its callback, on the thread that made this object, and
// not at all once `context` is gone. The first operation opens the file (see
// openCompanionDatabase) and every later one waits for that; when opening fails, every operation
// fails with the same error, and the reason is logged once.
class LocalDatabase {
public:
    LocalDatabase(QString filePath, const Clock& clock);

    // "asistente.db" in the per-user data folder.
    static QString defaultFilePath();

    // Opening on its own, for whoever wants to know early whether the database can be used.
    void openDatabase(QObject* context, DbCallback<DbNothing> answer);

    // The notes of a day: those not done first, each group oldest first.
    void notesOfDay(const QString& day, QObject* context, DbCallback<QList<NoteRecord>> answer);
    // A note created now, not done and without a reminder.
    void addNote(const QString& day, const QString& text, const QString& tag, QObject* context,
                 DbCallback<DbNothing> answer);
    void setNoteDone(qint64 id, bool done, QObject* context, DbCallback<DbNothing> answer);
    void deleteNote(qint64 id, QObject* context, DbCallback<DbNothing> answer);
    // `atMs` in milliseconds since 1970-01-01 UTC; none clears the reminder.
    void setReminder(qint64 id, std::optional<qint64> atMs, QObject* context,
                     DbCallback<DbNothing> answer);
    // The notes not done whose reminder is at or before `limitMs`, earliest first.
    void dueNotes(qint64 limitMs, QObject* context, DbCallback<QList<NoteRecord>> answer);
    // The earliest reminder of a note not done; none when no note waits.
    void nextReminderAt(QObject* context, DbCallback<std::optional<qint64>> answer);

    // The sum of all XP events, 0 when there are none.
    void totalXp(QObject* context, DbCallback<qint64> answer);
    // Today's XP events added up per kind, one entry for each kind present today.
    void todayXpByKind(QObject* context, DbCallback<QList<XpKindTotals>> answer);
    // An XP event of today, written now. `detail` is the focus minutes of a focus event.
    void addXpEvent(const QString& kind, qint64 amount, std::optional<qint64> detail,
                    QObject* context, DbCallback<DbNothing> answer);

private:
    void write(const QString& sql, const QVariantList& values, QObject* context,
               DbCallback<DbNothing> answer);
    void selectNotes(const QString& sql, const QVariantList& values, QObject* context,
                     DbCallback<QList<NoteRecord>> answer);

    const Clock& m_clock;
    DatabaseThread m_thread;
};
