#pragma once

#include "note_record.h"

#include <QList>
#include <QObject>

class Clock;
class LocalDatabase;
class RoutineShell;
class SettingsStore;

// The reminders of the notes. One host alarm, `notes`, waits for the earliest pending reminder,
// at most five minutes at a time, so a reminder that passed while the PC slept still comes at the
// next check. Each due reminder is cleared, then shown as a bubble: it fires once.
class NoteReminders final : public QObject {
    Q_OBJECT
public:
    NoteReminders(RoutineShell& shell, LocalDatabase& database, const SettingsStore& settings,
                  Clock& clock, QObject* parent = nullptr);

    // Shows every reminder due within the next second, earliest first, then arms `notes` for the
    // next one. A check asked for while one runs follows it, so no reminder is shown twice.
    void checkDueNotes();
    // The reminder bubble with "Hecho ✓", "En 10 min" and "Ok".
    void showNoteReminder(const NoteRecord& note);

private:
    void clearAndShow(QList<NoteRecord> due);
    void armForNext();
    void finishCheck();
    void markDone(qint64 id);
    void snooze(qint64 id);

    RoutineShell& m_shell;
    LocalDatabase& m_database;
    const SettingsStore& m_settings;
    Clock& m_clock;
    bool m_checking = false;
    bool m_checkAgain = false;
};
