/*
 * Runs one reminder check at a time: it reads the due notes, shows those not yet handled, then
 * arms the host alarm for the next one. The steps are chained through database callbacks, and
 * success and failure alike end in finishCheck. Answers take a path of their own from bubble to
 * database, during which the note's id moves between the on-show, answered and kept collections; a
 * check shows only notes found in none of them.
 */
#include "note_reminders.h"

#include "clock.h"
#include "local_database.h"
#include "messages.h"
#include "routine_shell.h"
#include "routine_timings.h"
#include "routines_logging.h"

#include <QPointer>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

NoteReminders::NoteReminders(RoutineShell& shell, LocalDatabase& database,
                             const SettingsStore& settings, Clock& clock, QObject* parent)
    : QObject(parent),
      m_shell(shell),
      m_database(database),
      m_settings(settings),
      m_clock(clock),
      m_returnTimer(clock.createTimer()) {}

// Defined here, where Timer is a complete type, as the unique_ptr to it requires.
NoteReminders::~NoteReminders() = default;

void NoteReminders::checkDueNotes() {
    if (m_checking) {
        m_checkAgain = true;
        return;
    }
    m_checking = true;
    // One limit serves both queries, so no reminder falls between them. With a limit of 51,000 ms,
    // a reminder at 51,400 is left to armForNext, which still finds it if the clock has reached
    // 51,600 by then.
    const qint64 limitMs = m_clock.nowMs() + kNoteDueMarginMs;
    m_database.dueNotes(limitMs, this, [this, limitMs](const DbResult<QList<NoteRecord>>& due) {
        if (due.isError())
            return checkFailed("the due notes could not be read:", due.error());
        showDue(due.value(), limitMs);
    });
}

void NoteReminders::showDue(const QList<NoteRecord>& due, qint64 limitMs) {
    for (const NoteRecord& note : due) {
        if (!m_onShow.contains(note.id) && !m_answered.contains(note.id) &&
            !m_keptAnswers.contains(note.id))
            showNoteReminder(note);
    }
    armForNext(limitMs);
}

// The reminders due now are all on show: the alarm waits for the first one after them.
void NoteReminders::armForNext(qint64 limitMs) {
    m_database.nextReminderAt(
        this,
        [this](const DbResult<std::optional<qint64>>& next) {
            if (next.isError())
                return checkFailed("the next reminder could not be read:", next.error());
            m_failures = 0;
            // A reminder two hours away sets the alarm at the cap only; the check made then arms
            // it again, until the remaining delay is the smaller of the two.
            if (!next.value())
                m_shell.cancelAlarm(kNotesAlarm.toString());
            else
                m_shell.setAlarm(kNotesAlarm.toString(),
                                 std::min<quint64>(alarmDelayUntil(*next.value(), m_clock.nowMs()),
                                                   kNotesAlarmCapMs));
            finishCheck();
        },
        limitMs);
}

void NoteReminders::checkFailed(const char* what, const QString& error) {
    qCWarning(lcRoutines).noquote() << what << error;
    const qsizetype steps = std::size(kNotesRetryMs);
    // The failures before this one are the index: 0 for the first in a row. Past the end of the
    // table the wait stays at the cap.
    const qint64 delayMs = m_failures < steps ? kNotesRetryMs[m_failures] : kNotesAlarmCapMs;
    ++m_failures;
    m_shell.setAlarm(kNotesAlarm.toString(), delayMs);
    finishCheck();
}

void NoteReminders::finishCheck() {
    // Cleared before the follow-up check, which would otherwise only set m_checkAgain and return.
    m_checking = false;
    if (m_checkAgain) {
        m_checkAgain = false;
        checkDueNotes();
    }
}

void NoteReminders::showNoteReminder(const NoteRecord& note) {
    const PickedMessage message =
        pickMessage(m_settings, MessageKey::noteReminder, {{u"nota"_s, note.text}});
    m_onShow.insert(note.id);
    // The bubble may outlive this object in the shell's queue.
    const QPointer<NoteReminders> self(this);
    const qint64 id = note.id;
    const auto answering = [self, id](Answer chosen) {
        return [self, id, chosen] {
            if (self)
                self->answer(id, chosen);
        };
    };
    m_shell.ask(message.text, message.voice,
                {{u"Hecho ✓"_s, answering({std::nullopt, true})},
                 {u"En 10 min"_s,
                  [self, id] {
                      // The delay counts from the press, not from when the bubble appeared, so
                      // this answer cannot be built ahead with `answering`.
                      if (self)
                          self->answer(id, {self->m_clock.nowMs() + kNoteSnoozeMs, false});
                  }},
                 {u"Ok"_s, answering({std::nullopt, false})}},
                [self, id] {
                    if (self)
                        self->unanswered(id);
                });
}

void NoteReminders::answer(qint64 id, Answer chosen) {
    m_shell.closeBubble();
    m_onShow.remove(id);
    m_answered.insert(id);
    store(id, chosen);
}

// The reminder first, so that a note ticked done never brings back the reminder it was shown for
// when it is unticked.
void NoteReminders::store(qint64 id, Answer chosen) {
    m_keptAnswers.remove(id);
    m_database.setReminder(
        id, chosen.remindAt, this, [this, id, chosen](const DbResult<Nothing>& set) {
            // Done whatever the outcome: a stored answer has changed the reminder, and one refused
            // for now enters m_keptAnswers within this same callback, before another check can
            // look.
            m_answered.remove(id);
            if (set.isError()) {
                qCWarning(lcRoutines).noquote()
                    << "the answer to a reminder could not be stored:" << set.error();
                // Other errors are only logged: the note is then in none of the collections, so a
                // check that still finds it due shows it again.
                if (set.isTrouble())
                    m_keptAnswers.insert(id, chosen);
                return;
            }
            if (chosen.remindAt) {
                checkDueNotes();
                return;
            }
            if (!chosen.done)
                return;
            m_database.setNoteDone(id, true, this,
                                   [this, id, chosen](const DbResult<Nothing>& done) {
                                       if (done.isError()) {
                                           qCWarning(lcRoutines).noquote()
                                               << "the note could not be ticked:" << done.error();
                                           // The whole answer is kept, so the retry starts again
                                           // from setReminder and reaches the tick only after it.
                                           if (done.isTrouble())
                                               m_keptAnswers.insert(id, chosen);
                                       }
                                   });
        });
}

void NoteReminders::writeKeptAnswers() {
    // Emptied before the loop, since store() itself removes from the map and its callback may put
    // an answer back.
    const QMap<qint64, Answer> kept = std::exchange(m_keptAnswers, {});
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        store(it.key(), it.value());
}

// Taken off the screen by another act: it comes back shortly, after what closed it had its say.
void NoteReminders::unanswered(qint64 id) {
    // While the id is in m_onShow, showDue skips the note, and the check below would not bring it
    // back.
    m_onShow.remove(id);
    m_returnTimer->start(kNoteReturnMs, [this] { checkDueNotes(); });
}
