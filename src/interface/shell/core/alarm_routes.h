#pragma once

#include "companion/routine_timings.h"

#include <QString>

#include <functional>

// The alarms the routines wait on, each with its own fixed id.
enum class RoutineAlarm { Water, Focus, Agenda, Notes, Day };

// The alarm id text of `alarm`.
QString alarmId(RoutineAlarm alarm);

// Routes a fired alarm to the handler its routine registered. A handler is looked up when the
// alarm arrives, so it always sees the routine's current state; an id with no handler is ignored.
class AlarmRoutes {
public:
    void setHandler(RoutineAlarm alarm, std::function<void()> handler);
    // Receives the event id after the prefix of the event alarms.
    void setEventHandler(std::function<void(const QString& eventId)> handler);

    void dispatch(const QString& id) const;

private:
    std::function<void()> m_water;
    std::function<void()> m_focus;
    std::function<void()> m_agenda;
    std::function<void()> m_notes;
    std::function<void()> m_day;
    std::function<void(const QString&)> m_event;
};
