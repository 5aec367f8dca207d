#pragma once

#include "clock.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The current generation of every alarm id ever armed or cancelled. Raising an id's generation
// makes every earlier alarm of that id stale.
class Alarms {
public:
    // The stored generation plus one, or 1 for a new id; stored and returned.
    quint64 bump_alarm_generation(const QString& id);
    std::optional<quint64> generation(const QString& id) const;

private:
    mutable std::mutex m_mutex;
    QHash<QString, quint64> m_generations;
};

// Named one-shot alarms. Arming an id again replaces its pending alarm; cancelling drops it.
// Each pending alarm is one timer that stops when it goes stale, so nothing lingers.
class AlarmScheduler {
public:
    using Fire = std::function<void(const QString& id)>;

    AlarmScheduler(Alarms& alarms, Clock& clock, Fire fire);

    void set(const QString& id, quint64 delayMs);
    void cancel(const QString& id);

private:
    Alarms& m_alarms;
    Clock& m_clock;
    Fire m_fire;
    QHash<QString, std::shared_ptr<Timer>> m_timers;
};
