#pragma once

#include "agenda_record.h"
#include "result.h"

#include <QObject>
#include <QString>

#include <functional>

// One read from Google through the host: the body, or the host's reason why there is none.
using GoogleGet =
    std::function<void(const QString& url, std::function<void(const Result<QString>& body)>)>;

struct AgendaBases {
    QString calendar;
    QString tasks;
};

// Reads today's events and the tasks due by tomorrow: the events and the task lists together,
// then the tasks of every list together. Any failed request or unreadable body fails the read
// with its error. `done` is called once, unless `context` is gone by then.
void fetchAgenda(const GoogleGet& get, const AgendaBases& bases, qint64 nowMs, QObject* context,
                 std::function<void(const Result<Agenda>& result)> done);
