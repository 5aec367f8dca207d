#include "alarms.h"

#include "logging.h"

quint64 Alarms::bump_alarm_generation(const QString& id) {
    std::lock_guard lock(m_mutex);
    quint64& generation = m_generations[id];
    return ++generation;
}

std::optional<quint64> Alarms::generation(const QString& id) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_generations.constFind(id);
    if (it == m_generations.constEnd())
        return std::nullopt;
    return *it;
}

AlarmScheduler::AlarmScheduler(Alarms& alarms, Clock& clock, Fire fire)
    : m_alarms(alarms), m_clock(clock), m_fire(std::move(fire)) {}

void AlarmScheduler::set(const QString& id, quint64 delayMs) {
    const quint64 generation = m_alarms.bump_alarm_generation(id);
    std::shared_ptr<Timer>& timer = m_timers[id];
    if (!timer)
        timer = m_clock.createTimer();
    qCDebug(lcAlarms) << "armed" << id << "in" << delayMs << "ms, generation" << generation;
    timer->start(delayMs, [this, id, generation] {
        if (m_alarms.generation(id) == generation)
            m_fire(id);
    });
}

void AlarmScheduler::cancel(const QString& id) {
    m_alarms.bump_alarm_generation(id);
    if (const auto it = m_timers.constFind(id); it != m_timers.constEnd())
        (*it)->stop();
    qCDebug(lcAlarms) << "cancelled" << id;
}
