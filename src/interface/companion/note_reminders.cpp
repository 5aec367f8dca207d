#include "note_reminders.h"

#include "clock.h"
#include "local_database.h"
#include "messages.h"
#include "routine_shell.h"
#include "routine_timings.h"
#include "routines_logging.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

NoteReminders::NoteReminders(RoutineShell& shell, LocalDatabase& database,
                             const SettingsStore& settings, Clock& clock, QObject* parent)
    : QObject(parent), m_shell(shell), m_database(database), m_settings(settings), m_clock(clock) {}

void NoteReminders::checkDueNotes() {
    if (m_checking) {
        m_checkAgain = true;
        return;
    }
    m_checking = true;
    m_database.dueNotes(m_clock.nowMs() + kNoteDueMarginMs, this,
                        [this](const DbResult<QList<NoteRecord>>& due) {
                            if (due.isError()) {
                                qCWarning(lcRoutines).noquote()
                                    << "the due notes could not be read:" << due.error();
                                finishCheck();
                                return;
                            }
                            clearAndShow(due.value());
                        });
}

// One note at a time: its reminder is cleared before its bubble is asked for.
void NoteReminders::clearAndShow(QList<NoteRecord> due) {
    if (due.isEmpty()) {
        armForNext();
        return;
    }
    const NoteRecord note = due.takeFirst();
    m_database.setReminder(note.id, std::nullopt, this,
                           [this, note, due](const DbResult<DbNothing>& cleared) {
                               if (cleared.isError()) {
                                   qCWarning(lcRoutines).noquote()
                                       << "a reminder could not be cleared:" << cleared.error();
                                   finishCheck();
                                   return;
                               }
                               showNoteReminder(note);
                               clearAndShow(due);
                           });
}

void NoteReminders::armForNext() {
    m_database.nextReminderAt(this, [this](const DbResult<std::optional<qint64>>& next) {
        if (next.isError()) {
            qCWarning(lcRoutines).noquote()
                << "the next reminder could not be read:" << next.error();
        } else if (!next.value()) {
            m_shell.cancelAlarm(kNotesAlarm.toString());
        } else {
            m_shell.setAlarm(kNotesAlarm.toString(),
                             std::min(*next.value() - m_clock.nowMs(), kNotesAlarmCapMs));
        }
        finishCheck();
    });
}

void NoteReminders::finishCheck() {
    m_checking = false;
    if (m_checkAgain) {
        m_checkAgain = false;
        checkDueNotes();
    }
}

void NoteReminders::showNoteReminder(const NoteRecord& note) {
    const PickedMessage message =
        pickMessage(m_settings, MessageKey::noteReminder, {{u"nota"_s, note.text}});
    // The bubble may outlive this object in the shell's queue.
    const QPointer<NoteReminders> self(this);
    const qint64 id = note.id;
    m_shell.say(message.text, message.voice,
                {{u"Hecho ✓"_s,
                  [self, id] {
                      if (self)
                          self->markDone(id);
                  }},
                 {u"En 10 min"_s,
                  [self, id] {
                      if (self)
                          self->snooze(id);
                  }},
                 {u"Ok"_s, [self] {
                      if (self)
                          self->m_shell.closeBubble();
                  }}});
}

void NoteReminders::markDone(qint64 id) {
    m_shell.closeBubble();
    m_database.setNoteDone(id, true, this, [](const DbResult<DbNothing>& done) {
        if (done.isError())
            qCWarning(lcRoutines).noquote() << "the note could not be ticked:" << done.error();
    });
}

void NoteReminders::snooze(qint64 id) {
    m_shell.closeBubble();
    m_database.setReminder(id, m_clock.nowMs() + kNoteSnoozeMs, this,
                           [this](const DbResult<DbNothing>& set) {
                               if (set.isError()) {
                                   qCWarning(lcRoutines).noquote()
                                       << "the reminder could not be put off:" << set.error();
                                   return;
                               }
                               checkDueNotes();
                           });
}
