/*
 * Translates between the routines' alarms and their id texts, and runs the handler registered for
 * an alarm that fired. Arming and dispatching both take the id from alarmId, so the two sides
 * agree. Calendar events share one handler, which is told the event by the rest of the id.
 */
#include "alarm_routes.h"

QString alarmId(RoutineAlarm alarm) {
    switch (alarm) {
        case RoutineAlarm::Water:
            return kWaterAlarm.toString();
        case RoutineAlarm::Focus:
            return kFocusAlarm.toString();
        case RoutineAlarm::Agenda:
            return kAgendaAlarm.toString();
        case RoutineAlarm::Notes:
            return kNotesAlarm.toString();
        case RoutineAlarm::Day:
            return kDayAlarm.toString();
    }
    // Reached for a value outside the enum. Without a default label, compilers can warn when a new
    // enumerator has no case.
    return {};
}

// A second registration for the same alarm replaces the first.
void AlarmRoutes::setHandler(RoutineAlarm alarm, std::function<void()> handler) {
    switch (alarm) {
        case RoutineAlarm::Water:
            m_water = std::move(handler);
            return;
        case RoutineAlarm::Focus:
            m_focus = std::move(handler);
            return;
        case RoutineAlarm::Agenda:
            m_agenda = std::move(handler);
            return;
        case RoutineAlarm::Notes:
            m_notes = std::move(handler);
            return;
        case RoutineAlarm::Day:
            m_day = std::move(handler);
            return;
    }
}

void AlarmRoutes::setEventHandler(std::function<void(const QString& eventId)> handler) {
    m_event = std::move(handler);
}

void AlarmRoutes::dispatch(const QString& id) const {
    // Copies: a handler may register a new one for its own id while it runs.
    std::function<void()> handler;
    // The fixed ids are tried before the event prefix; an id of that prefix followed by "abc123"
    // calls the event handler with "abc123".
    if (id == alarmId(RoutineAlarm::Water))
        handler = m_water;
    else if (id == alarmId(RoutineAlarm::Focus))
        handler = m_focus;
    else if (id == alarmId(RoutineAlarm::Agenda))
        handler = m_agenda;
    else if (id == alarmId(RoutineAlarm::Notes))
        handler = m_notes;
    else if (id == alarmId(RoutineAlarm::Day))
        handler = m_day;
    else if (id.startsWith(kEventAlarmPrefix) && m_event)
        handler = [event = m_event, eventId = id.mid(kEventAlarmPrefix.size())] { event(eventId); };
    // Still empty when nothing matched or nothing was registered. The event branch tests m_event
    // itself, because the lambda around it would count as filled, and calling an empty
    // std::function throws.
    if (handler)
        handler();
}
