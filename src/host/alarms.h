#pragma once

#include "clock.h"

class CommandBridge;

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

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
// Only pending alarms hold a timer: ids come and go (one per calendar event), so a timer is
// dropped once its alarm fired or was cancelled, and only the generation stays per id.
class AlarmScheduler {
public:
    using Fire = std::function<void(const QString& id)>;

    AlarmScheduler(Alarms& alarms, Clock& clock, Fire fire);

    void set(const QString& id, quint64 delayMs);
    void cancel(const QString& id);

    bool hasPending() const { return !m_pending.empty(); }
    // Called with hasPending() whenever an alarm was armed, cancelled or came due.
    void setPendingListener(std::function<void(bool anyPending)> listener);

private:
    void onDue(const QString& id, quint64 generation);
    void dropFired();
    void tellPending();

    Alarms& m_alarms;
    Clock& m_clock;
    Fire m_fire;
    std::function<void(bool)> m_pendingListener;
    // The timer of each pending alarm. A timer leaves this map before its alarm fires, so none of
    // these is ever inside its own callback.
    std::unordered_map<QString, std::unique_ptr<Timer>> m_pending;
    // Timers whose alarm came due. One of them may still be running the callback that fires, so
    // they are dropped later, when no alarm is firing.
    std::vector<std::unique_ptr<Timer>> m_fired;
    int m_firing = 0;
};

// set_alarm and cancel_alarm.
void registerAlarmCommands(CommandBridge& bridge, AlarmScheduler& scheduler);
