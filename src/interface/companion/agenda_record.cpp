/*
 * Cuts a day's events and tasks to the sizes an agenda holds and counts the overflow, tasks by due
 * day so that tasksDueBy can still include them.
 */
#include "agenda_record.h"

#include <algorithm>
#include <numeric>

qsizetype Agenda::moreTasks() const {
    return std::accumulate(moreTasksByDue.cbegin(), moreTasksByDue.cend(), qsizetype{0});
}

Agenda keptAgenda(QList<AgendaEvent> events, QList<AgendaTask> tasks, qint64 updatedAt) {
    Agenda agenda;
    if (events.size() > kMaxAgendaEvents) {
        agenda.moreEvents = events.size() - kMaxAgendaEvents;
        events.resize(kMaxAgendaEvents);
    }
    // Must run before the resize, which discards these due days: of 203 tasks, those at 200 to 202
    // are counted here.
    for (qsizetype i = kMaxAgendaTasks; i < tasks.size(); ++i)
        ++agenda.moreTasksByDue[tasks.at(i).due];
    if (tasks.size() > kMaxAgendaTasks)
        tasks.resize(kMaxAgendaTasks);
    agenda.events = std::move(events);
    agenda.tasks = std::move(tasks);
    agenda.updatedAt = updatedAt;
    return agenda;
}

qsizetype tasksDueBy(const Agenda& agenda, const QString& dayKey) {
    qsizetype count = std::count_if(agenda.tasks.begin(), agenda.tasks.end(),
                                    [&](const AgendaTask& task) { return task.due <= dayKey; });
    // QMap iterates in ascending key order, so the first later day ends the count.
    for (auto day = agenda.moreTasksByDue.cbegin();
         day != agenda.moreTasksByDue.cend() && day.key() <= dayKey; ++day)
        count += day.value();
    return count;
}
