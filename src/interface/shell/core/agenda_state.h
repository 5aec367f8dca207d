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

signals:
    void changed();

private:
    void setStatus(std::optional<GoogleStatus> status);
    void applyRead(const Result<Agenda>& result);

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
    // Raised by every refresh: answers of an older one are dropped.
    quint64 m_generation = 0;
};
