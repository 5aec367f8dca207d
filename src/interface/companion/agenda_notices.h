#pragma once

#include "agenda_record.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

class Clock;
class RoutineShell;
class SettingsStore;
class Timer;

// The notices drawn from the agenda: each calendar event is announced once, ten minutes before
// it starts, and the tasks due are mentioned once a day.
class AgendaNotices final : public QObject {
    Q_OBJECT
public:
    AgendaNotices(RoutineShell& shell, SettingsStore& settings, Clock& clock,
                  QObject* parent = nullptr);
    ~AgendaNotices() override;

    // For a freshly read agenda: arms the alarm "event:" + id of each timed event for ten minutes
    // before its start, or announces it at once when that moment has passed. A moved event thus
    // gets a new time under the same alarm.
    void scheduleEventNotices(const Agenda& agenda);
    // Handler of the alarm "event:" + `eventId`: announces the event of the latest agenda once,
    // unless it has begun or is no longer there.
    void announceEvent(const QString& eventId);
    // For a freshly read agenda: 6 s later, the number of tasks due today or earlier, at most
    // once a calendar day, across restarts. A clock set back to a day before the one last noticed
    // brings no second notice.
    void noticeTasksDue(const Agenda& agenda);
    // The wall clock may have jumped: the events of the latest agenda are armed again from the
    // new time; those whose notice time passed meanwhile are announced unless they have begun.
    void followClock();

private:
    void announce(const AgendaEvent& event);

    RoutineShell& m_shell;
    SettingsStore& m_settings;
    const Clock& m_clock;
    std::unique_ptr<Timer> m_tasksNotice;
    // Events already announced while the program runs.
    QSet<QString> m_announced;
};
