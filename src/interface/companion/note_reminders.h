#pragma once

#include "note_record.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>

#include <memory>
#include <optional>

class Clock;
class LocalDatabase;
class RoutineShell;
class SettingsStore;
class Timer;

// The reminders of the notes. One host alarm, `notes`, waits for the earliest pending reminder,
// at most five minutes at a time, so a reminder that passed while the PC slept still comes at the
// next check.
//
// A due reminder is shown as a bubble and counts as delivered only once the user answers it: then
// it is cleared (or put off, or the note ticked done). One that leaves the screen unanswered
// (closed by another act, or by the end of the program) stays stored and comes back; while on
// show or waiting in the queue it is never shown a second time. A check that fails (the database
// held by another program) is tried again soon, sooner than the five minutes, and reminders go on.
class NoteReminders final : public QObject {
    Q_OBJECT
public:
    NoteReminders(RoutineShell& shell, LocalDatabase& database, const SettingsStore& settings,
                  Clock& clock, QObject* parent = nullptr);
    ~NoteReminders() override;

    // Shows every reminder due within the next second, earliest first, then arms `notes` for the
    // next one. A check asked for while one runs follows it.
    void checkDueNotes();
    // The reminder bubble with "Hecho ✓", "En 10 min" and "Ok".
    void showNoteReminder(const NoteRecord& note);
    // The database can be written again: answers that could not be stored are written now.
    void writeKeptAnswers();

    // Notes whose reminder is on show or waits in the bubble queue.
    const QSet<qint64>& remindersOnShow() const { return m_onShow; }

private:
    // What the user answered to a reminder, as it is to be stored.
    struct Answer {
        std::optional<qint64> remindAt;
        bool done = false;
    };

    void showDue(const QList<NoteRecord>& due, qint64 limitMs);
    void armForNext(qint64 limitMs);
    void checkFailed(const char* what, const QString& error);
    void finishCheck();
    void answer(qint64 id, Answer answer);
    void store(qint64 id, Answer answer);
    void unanswered(qint64 id);

    RoutineShell& m_shell;
    LocalDatabase& m_database;
    const SettingsStore& m_settings;
    Clock& m_clock;
    std::unique_ptr<Timer> m_returnTimer;
    QSet<qint64> m_onShow;
    // Answered, with the answer on its way to the database: a check that read the notes before
    // it was written must not show them again.
    QSet<qint64> m_answered;
    // Answers the database refused for now; their notes are not shown again meanwhile.
    QMap<qint64, Answer> m_keptAnswers;
    // Checks failed in a row.
    int m_failures = 0;
    bool m_checking = false;
    bool m_checkAgain = false;
};
