#pragma once

#include "agenda_record.h"

#include <QList>
#include <QString>

struct TaskGroup {
    // "Vencidas", "Hoy" or "Mañana".
    QString heading;
    QList<AgendaTask> tasks;
};

// The tasks overdue, due today and due later, against today's day key; empty groups left out.
QList<TaskGroup> groupTasks(const QList<AgendaTask>& tasks, const QString& todayKey);
