/*
 * Reads the Google status and, when connected, the agenda, then shares the result with the shell,
 * the routines and the notices. Each refresh takes a generation number that both asynchronous
 * answers are checked against, so an overtaken refresh changes nothing. The next refresh is armed
 * through the routines' alarm, whose handler is expected to call refreshAgenda again.
 */
#include "agenda_state.h"

#include "alarm_routes.h"
#include "clock.h"
#include "companion/agenda_notices.h"
#include "companion/google_error_text.h"
#include "shell_state.h"
#include "state_routine_shell.h"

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

// The shell knows only connected or not, so a missing status counts as not connected there, while
// m_status keeps the difference.
void AgendaState::setStatus(std::optional<GoogleStatus> status) {
    m_status = status;
    m_shell.setGoogleConnected(status && status->connected);
}

void AgendaState::refreshAgenda() {
    // If refresh 1 is waiting when refresh 2 raises the counter to 2, the answer to 1 compares 1
    // with 2 and is dropped.
    const quint64 generation = ++m_generation;
    m_host.googleStatus(this, [this, generation](std::optional<GoogleStatus> status) {
        if (generation != m_generation)
            return;
        setStatus(status);
        // Without a connection the agenda and its mirror are both cleared. A status that says
        // disconnected arms no alarm, so the periodic refreshes pause until refreshAgenda is
        // called from elsewhere.
        if (!status || !status->connected) {
            m_routines.setAgendaMirror(std::nullopt);
            m_agenda.reset();
            // A read this one overtook is dropped, so its flag goes with it.
            m_loading = false;
            // The status could not be asked (the credential store did not answer): asked again
            // at the next refresh, so that one failure does not end the refreshes.
            if (!status)
                m_routines.setAlarm(alarmId(RoutineAlarm::Agenda), kRefreshMs);
            emit changed();
            return;
        }
        m_loading = true;
        emit changed();
        const GoogleGet get = [this](const QString& url, auto answer) {
            m_host.googleGet(url, this, std::move(answer));
        };
        // The generation is checked a second time because another refresh may begin during the
        // fetch.
        fetchAgenda(get, m_bases, m_clock.nowMs(), this,
                    [this, generation](const Result<Agenda>& result) {
                        if (generation == m_generation)
                            applyRead(result);
                    });
    });
}

// A failed read keeps the last agenda and mirror and changes the error text; a good read replaces
// both and clears the error.
void AgendaState::applyRead(const Result<Agenda>& result) {
    if (!result.isError()) {
        const Agenda& agenda = result.value();
        m_agenda = agenda;
        m_routines.setAgendaMirror(agenda);
        m_error.clear();
        m_notices.scheduleEventNotices(agenda);
        m_notices.noticeTasksDue(agenda);
    } else {
        const QString error = result.error();
        m_error = googleErrorText(error);
        // This error means the connection is gone although the status said otherwise. Only that
        // flag is changed, in a copy, so the other status fields survive.
        if (error == u"not_connected"_s && m_status) {
            GoogleStatus status = *m_status;
            status.connected = false;
            setStatus(status);
        }
    }
    m_loading = false;
    // Armed after failures too, so one bad read does not stop the refreshes.
    m_routines.setAlarm(alarmId(RoutineAlarm::Agenda), kRefreshMs);
    emit changed();
}
