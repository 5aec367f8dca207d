/*
 * Keeps named one-shot alarms and exposes them as bridge commands. Arming or cancelling raises the
 * id's generation, and each timer callback carries the generation it was armed with, so onDue
 * fires only if the two still match. A due timer moves from m_pending to m_fired, which keeps it
 * alive while its callback runs; a later call frees it.
 */
#include "alarms.h"

#include "command_bridge.h"
#include "host_commands.h"

#include "host_logging.h"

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
    dropFired();
    const quint64 generation = m_alarms.bump_alarm_generation(id);
    // A new id gets a null entry here, filled below; a pending id reuses its timer.
    std::unique_ptr<Timer>& timer = m_pending[id];
    if (!timer)
        timer = m_clock.createTimer();
    qCDebug(lcAlarms) << "armed" << id << "in" << delayMs << "ms, generation" << generation;
    // Starting a pending timer again replaces its run: the earlier alarm never comes due.
    timer->start(delayMs, [this, id, generation] { onDue(id, generation); });
    tellPending();
}

void AlarmScheduler::cancel(const QString& id) {
    dropFired();
    m_alarms.bump_alarm_generation(id);
    // Safe even from the alarm's own handler, since onDue has already moved the running timer out
    // of this map.
    m_pending.erase(id);
    qCDebug(lcAlarms) << "cancelled" << id;
    tellPending();
}

void AlarmScheduler::onDue(const QString& id, quint64 generation) {
    dropFired();
    // The timer running this callback is the id's pending one; keep it alive until it returns.
    if (const auto it = m_pending.find(id); it != m_pending.end()) {
        m_fired.push_back(std::move(it->second));
        m_pending.erase(it);
    }
    tellPending();
    // Armed at generation 1 and then cancelled, the id stands at 2, so a late callback carrying 1
    // stops here.
    if (m_alarms.generation(id) != generation)
        return;
    // Whoever listens may arm or cancel alarms, or even run a nested event loop, from here.
    ++m_firing;
    m_fire(id);
    --m_firing;
}

void AlarmScheduler::setPendingListener(std::function<void(bool anyPending)> listener) {
    m_pendingListener = std::move(listener);
    tellPending();
}

void AlarmScheduler::tellPending() {
    if (m_pendingListener)
        m_pendingListener(hasPending());
}

void AlarmScheduler::dropFired() {
    // A count, not a flag: when alarms nest, the inner one's return leaves it at 1 and the outer
    // timer survives.
    if (m_firing == 0)
        m_fired.clear();
}

void registerAlarmCommands(CommandBridge& bridge, AlarmScheduler& scheduler) {
    bridge.addCommand(host_commands::set_alarm,
                      [&scheduler](const QString& id, quint64 delayMs) -> Result<Nothing> {
                          scheduler.set(id, delayMs);
                          return {};
                      });
    bridge.addCommand(host_commands::cancel_alarm,
                      [&scheduler](const QString& id) -> Result<Nothing> {
                          scheduler.cancel(id);
                          return {};
                      });
}
