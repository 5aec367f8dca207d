#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

// Today's agenda as read from the user's Google account.

struct AgendaEvent {
    QString id;
    // "(sin título)" when the calendar gives none.
    QString title;
    // Milliseconds since 1970-01-01 UTC; local midnight of its day for an all-day event.
    qint64 start = 0;
    bool allDay = false;
};

struct AgendaTask {
    QString id;
    QString title;
    // Day key of the day the task is due.
    QString due;
};

// A read keeps this many events and tasks; the rest are only counted.
inline constexpr qsizetype kMaxAgendaEvents = 100;
inline constexpr qsizetype kMaxAgendaTasks = 200;

struct Agenda {
    // In order of start: the first kMaxAgendaEvents.
    QList<AgendaEvent> events;
    // By due day: the first kMaxAgendaTasks.
    QList<AgendaTask> tasks;
    // When it was read, in milliseconds since 1970-01-01 UTC.
    qint64 updatedAt = 0;
    // Today's events after those kept.
    qsizetype moreEvents = 0;
    // How many tasks after those kept are due on each day (by day key).
    QMap<QString, qsizetype> moreTasksByDue;

    qsizetype moreTasks() const;
};

// `events` in order of start and `tasks` by due day, cut to what an agenda keeps.
Agenda keptAgenda(QList<AgendaEvent> events, QList<AgendaTask> tasks, qint64 updatedAt);

// The number of tasks due on `dayKey` or earlier, those only counted included.
qsizetype tasksDueBy(const Agenda& agenda, const QString& dayKey);
