/*
 * Keeps the Google status and agenda current through a chain of asynchronous reads and alarms. A
 * refresh asks for the status first and fetches the agenda when connected; applyRead stores the
 * outcome, passes a good one to the routines and the notices, and arms the next alarm, whose
 * handler calls refreshAgenda again. followClock and followDay move that alarm, and do nothing
 * while no read is planned.
 */
#include "agenda_state.h"

#include "alarm_routes.h"
#include "clock.h"
#include "companion/agenda_notices.h"
#include "companion/google_error_text.h"
#include "shell_state.h"
#include "state_routine_shell.h"

#include <algorithm>

using namespace Qt::StringLiterals;

AgendaState::AgendaState(HostClient& host, ShellState& shell, StateRoutineShell& routines,
                         AgendaNotices& notices, Clock& clock, AgendaBases bases, QObject* parent)
    : QObject(parent),
      m_host(host),
      m_shell(shell),
      m_routines(routines),
      m_notices(notices),
      m_clock(clock),
      m_bases(std::move(bases)) {}

void AgendaState::setStatus(std::optional<GoogleStatus> status) {
    m_status = status;
    // An unknown status counts as not connected for the shell, though m_status keeps the two
    // apart.
    m_shell.setGoogleConnected(status && status->connected);
}

void AgendaState::refreshAgenda() {
    // Each callback carries its own number and compares it on arrival: if refresh 5 starts while 4
    // is waiting, both the status and the agenda answers of 4 are dropped.
    const quint64 generation = ++m_generation;
    m_host.googleStatus(this, [this, generation](std::optional<GoogleStatus> status) {
        if (generation != m_generation)
            return;
        setStatus(status);
        if (!status || !status->connected) {
            // With no deadline, followClock and followDay arm nothing.
            m_nextReadAt.reset();
            m_routines.setAgendaMirror(std::nullopt);
            m_agenda.reset();
            // A read this one overtook is dropped, so its flag goes with it.
            m_loading = false;
            // The status could not be asked (the credential store did not answer): asked again
            // at the next refresh, so that one failure does not end the refreshes.
            if (!status)
                armNextRead(kRefreshMs);
            emit changed();
            return;
        }
        m_loading = true;
        emit changed();
        const GoogleGet get = [this](const QString& url, auto answer) {
            m_host.googleGet(url, this, std::move(answer));
        };
        fetchAgenda(get, m_bases, m_clock.nowMs(), this,
                    [this, generation](const Result<Agenda>& result) {
                        if (generation == m_generation)
                            applyRead(result);
                    });
    });
}

void AgendaState::applyRead(const Result<Agenda>& result) {
    if (!result.isError()) {
        const Agenda& agenda = result.value();
        m_agenda = agenda;
        m_routines.setAgendaMirror(agenda);
        m_error.clear();
        m_notices.scheduleEventNotices(agenda);
        m_notices.noticeTasksDue(agenda);
    } else {
        // A failed read leaves the last agenda and its mirror in place.
        const QString error = result.error();
        m_error = googleErrorText(error);
        // The account was disconnected between the status answer and the fetch, so the stored
        // status is corrected at once. The next read is still armed below, and asks for the status
        // afresh.
        if (error == u"not_connected"_s && m_status) {
            GoogleStatus status = *m_status;
            status.connected = false;
            setStatus(status);
        }
    }
    m_loading = false;
    armNextRead(kRefreshMs);
    emit changed();
}

void AgendaState::armNextRead(qint64 delayMs) {
    m_nextReadAt = m_clock.nowMs() + delayMs;
    m_routines.setAlarm(alarmId(RoutineAlarm::Agenda), static_cast<quint64>(delayMs));
}

void AgendaState::followClock(qint64 movedMs, bool woke) {
    if (!m_nextReadAt)
        return;
    // A clock set back leaves the wall deadline far ahead: never more than one period from now.
    qint64 delay = std::clamp<qint64>(*m_nextReadAt - m_clock.nowMs(), 0, kRefreshMs);
    // After a wake, 20 minutes left become 15 seconds, while 5 seconds left stay 5. A deadline
    // already passed was clamped to 0 and stays 0.
    if (woke)
        delay = std::min(delay, kWakeReadMs);
    else if (movedMs >= kIdleThresholdSeconds * 1000)
        delay = 0;
    armNextRead(delay);
}

void AgendaState::followDay() {
    if (m_nextReadAt)
        armNextRead(0);
}
