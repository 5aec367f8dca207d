#pragma once

#include "companion/agenda_fetch.h"
#include "companion/agenda_record.h"
#include "host_client.h"

#include <QObject>

#include <optional>

class AgendaNotices;
class Clock;
class ShellState;
class StateRoutineShell;

// The shell's view of the Google account: the last status, the last agenda read, the error of the
// last read and whether a read is under way. `refreshAgenda` reads it all again; while connected,
// the next refresh is armed 30 minutes after each read. Only the latest of overlapping refreshes
// is applied, and each ends with the loading flag cleared.
class AgendaState final : public QObject {
    Q_OBJECT
public:
    static constexpr quint64 kRefreshMs = 1'800'000;

    AgendaState(HostClient& host, ShellState& shell, StateRoutineShell& routines,
                AgendaNotices& notices, Clock& clock, AgendaBases bases, QObject* parent = nullptr);

    const std::optional<GoogleStatus>& googleStatus() const { return m_status; }
    const std::optional<Agenda>& agenda() const { return m_agenda; }
    const QString& error() const { return m_error; }
    bool isLoading() const { return m_loading; }

    void refreshAgenda();
    // The wall clock may have jumped `movedMs` (see CommandBridge::clockChanged). While the
    // refreshes run, the next one is armed again from the wall clock; after a wake or a jump
    // ahead of five minutes or more it comes within a minute: at once for a jump seen by the
    // clock check, and after a short wait for a wake the system told of, since the network
    // comes back only after it.
    void followClock(qint64 movedMs, bool woke);
    // The day changed: today's events and tasks are read again, if the refreshes run.
    void followDay();

    // Between a wake and the first read after it.
    static constexpr qint64 kWakeReadMs = 15'000;

signals:
    void changed();

private:
    void setStatus(std::optional<GoogleStatus> status);
    void applyRead(const Result<Agenda>& result);
    void armNextRead(qint64 delayMs);

    HostClient& m_host;
    ShellState& m_shell;
    StateRoutineShell& m_routines;
    AgendaNotices& m_notices;
    Clock& m_clock;
    AgendaBases m_bases;
    std::optional<GoogleStatus> m_status;
    std::optional<Agenda> m_agenda;
    QString m_error;
    bool m_loading = false;
    // Wall time of the next refresh; none while the refreshes stopped (not connected).
    std::optional<qint64> m_nextReadAt;
    // Raised by every refresh: answers of an older one are dropped.
    quint64 m_generation = 0;
};
