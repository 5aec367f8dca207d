/*
 * Turns a freshly read agenda into spoken notices. Timed events either wait on a shell alarm or go
 * straight to a shared announcing step, which drops those already begun or already spoken, so the
 * same agenda can be passed in repeatedly. An alarm is tied to an event's id, and the event is
 * looked up again in the shell's agenda mirror when it fires. Due tasks take a separate path,
 * through a stored day and a timer.
 */
#include "agenda_notices.h"

#include "clock.h"
#include "day_key.h"
#include "messages.h"
#include "routine_shell.h"
#include "routine_timings.h"
#include "routines_logging.h"
#include "settings/settings_store.h"

#include <algorithm>

using namespace Qt::StringLiterals;

AgendaNotices::AgendaNotices(RoutineShell& shell, SettingsStore& settings, Clock& clock,
                             QObject* parent)
    : QObject(parent),
      m_shell(shell),
      m_settings(settings),
      m_clock(clock),
      m_tasksNotice(clock.createTimer()) {}

AgendaNotices::~AgendaNotices() = default;

void AgendaNotices::scheduleEventNotices(const Agenda& agenda) {
    const qint64 now = m_clock.nowMs();
    for (const AgendaEvent& event : agenda.events) {
        if (event.allDay)
            continue;
        const qint64 noticeAt = event.start - kEventLeadMs;
        if (noticeAt > now)
            m_shell.setAlarm(eventAlarmId(event.id), alarmDelayUntil(noticeAt, now));
        else
            announce(event);
    }
}

void AgendaNotices::followClock() {
    if (const auto agenda = m_shell.agendaMirror())
        scheduleEventNotices(*agenda);
}

void AgendaNotices::announceEvent(const QString& eventId) {
    const auto agenda = m_shell.agendaMirror();
    if (!agenda)
        return;
    const auto found = std::find_if(agenda->events.begin(), agenda->events.end(),
                                    [&](const AgendaEvent& event) { return event.id == eventId; });
    if (found != agenda->events.end())
        announce(*found);
}

void AgendaNotices::announce(const AgendaEvent& event) {
    // Measured afresh, because time may have passed since the alarm was set; an event starting at
    // this very millisecond has 0 left and is still announced.
    const qint64 left = event.start - m_clock.nowMs();
    if (left < 0 || m_announced.contains(event.id))
        return;
    m_announced.insert(event.id);
    // Whole minutes, halves upward, and never "0 min" for an event about to start.
    const qint64 minutes = std::max<qint64>(1, (left + kMinuteMs / 2) / kMinuteMs);
    // With 9 min 30 s left the message says 10; with 20 s left the division gives 0 and the lower
    // bound makes it 1.
    const PickedMessage message =
        pickMessage(m_settings, MessageKey::eventSoon,
                    {{u"min"_s, QString::number(minutes)}, {u"evento"_s, event.title}});
    m_shell.say(message.text, message.voice, {});
}

void AgendaNotices::noticeTasksDue(const Agenda& agenda) {
    const QString today = dayKey(m_clock.nowMs());
    const qsizetype count = tasksDueBy(agenda, today);
    // Day keys compare as text.
    if (count == 0 || m_settings.readSetting(SettingKeys::tasksNoticeDay).toString() >= today)
        return;
    // Stored before the timer starts, so another read during the delay finds today's key and does
    // not restart the notice. If the write fails the notice is still given, but a later read may
    // repeat it.
    if (!m_settings.writeSetting(SettingKeys::tasksNoticeDay, today))
        qCWarning(lcRoutines) << "the day of the tasks notice could not be stored";
    const QString tasks = u"%1 %2"_s.arg(count).arg(count == 1 ? u"tarea"_s : u"tareas"_s);
    m_tasksNotice->start(kTasksNoticeDelayMs, [this, tasks] {
        const PickedMessage message =
            pickMessage(m_settings, MessageKey::tasksDue, {{u"tareas"_s, tasks}});
        m_shell.say(message.text, message.voice, {});
    });
}
