#pragma once

#include <QList>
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

struct Agenda {
    // In order of start.
    QList<AgendaEvent> events;
    // By due day.
    QList<AgendaTask> tasks;
    // When it was read, in milliseconds since 1970-01-01 UTC.
    qint64 updatedAt = 0;
};

// The number of tasks due on `dayKey` or earlier.
qsizetype tasksDueBy(const Agenda& agenda, const QString& dayKey);
