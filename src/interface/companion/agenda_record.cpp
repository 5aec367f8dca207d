#include "agenda_record.h"

#include <algorithm>

qsizetype tasksDueBy(const Agenda& agenda, const QString& dayKey) {
    return std::count_if(agenda.tasks.begin(), agenda.tasks.end(),
                         [&](const AgendaTask& task) { return task.due <= dayKey; });
}
