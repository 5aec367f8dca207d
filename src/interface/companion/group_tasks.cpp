/*
 * Spreads tasks over three groups by comparing their due day with today's key, which works as long
 * as keys sort in date order. Tasks keep their given order within a group.
 */
#include "group_tasks.h"

using namespace Qt::StringLiterals;

QList<TaskGroup> groupTasks(const QList<AgendaTask>& tasks, const QString& todayKey) {
    QList<TaskGroup> groups{{u"Vencidas"_s, {}}, {u"Hoy"_s, {}}, {u"Mañana"_s, {}}};
    for (const AgendaTask& task : tasks)
        groups[task.due < todayKey ? 0 : task.due == todayKey ? 1 : 2].tasks.append(task);
    groups.removeIf([](const TaskGroup& group) { return group.tasks.isEmpty(); });
    return groups;
}
