#pragma once

#include "agenda_record.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The requests of an agenda read and the reading of their answers, without any I/O.

// Local midnight of today, tomorrow and the day after, for the time `nowMs`.
std::array<qint64, 3> dayStarts(qint64 nowMs);
// "2026-12-15T23:00:00.000Z".
QString isoUtc(qint64 ms);

QString eventsUrl(const QString& calendarBase, qint64 dayStart0, qint64 dayStart1);
QString taskListsUrl(const QString& tasksBase);
// The list id is percent-encoded whole, so a "/" in it cannot open another path.
QString tasksUrl(const QString& tasksBase, const QString& listId, qint64 dayStart2);

inline constexpr qsizetype kMaxTaskLists = 20;

// Each reader gives nothing when the body is not a JSON object; a missing "items" is an empty list.
// The events that are not cancelled, in the order given.
std::optional<QList<AgendaEvent>> readEvents(const QByteArray& body);
// The ids of the first 20 task lists.
std::optional<QStringList> readTaskListIds(const QByteArray& body);
// The tasks with a title and a due date, the date cut to its day.
std::optional<QList<AgendaTask>> readTasks(const QByteArray& body);
// Those due by `tomorrowKey`, by due day; tasks of one day keep their order.
QList<AgendaTask> tasksDueByTomorrow(QList<AgendaTask> tasks, const QString& tomorrowKey);
