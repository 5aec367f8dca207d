/*
 * Time that moves by hand: timers fire only inside advance(), on the caller's thread, by due time.
 * A timer enters the clock's list when built and leaves it when destroyed; a clock that dies first
 * clears the timers' pointers to it. Due times count on m_steady, and m_now moves by the same
 * amounts.
 */
#include "manual_clock.h"

#include <limits>

class ManualClock::ManualTimer final : public Timer {
public:
    explicit ManualTimer(ManualClock* clock) : m_clock(clock) { m_clock->m_timers.append(this); }
    ~ManualTimer() override {
        if (m_clock)
            m_clock->m_timers.removeOne(this);
    }

    void start(quint64 delayMs, std::function<void()> callback) override {
        // Caps the delay so that the sum below cannot pass the largest qint64.
        const quint64 room =
            static_cast<quint64>(std::numeric_limits<qint64>::max() - m_clock->m_steady);
        m_due = m_clock->m_steady + static_cast<qint64>(std::min(delayMs, room));
        m_callback = std::move(callback);
        m_active = true;
    }
    void stop() override {
        m_active = false;
        m_callback = nullptr;
    }
    bool isActive() const override { return m_active; }

    ManualClock* m_clock;
    qint64 m_due = 0;
    bool m_active = false;
    std::function<void()> m_callback;
};

ManualClock::~ManualClock() {
    for (ManualTimer* timer : m_timers)
        timer->m_clock = nullptr;
}

std::unique_ptr<Timer> ManualClock::createTimer() {
    return std::make_unique<ManualTimer>(this);
}

void ManualClock::advance(qint64 ms) {
    const qint64 target = m_steady + ms;
    for (;;) {
        ManualTimer* next = nullptr;
        for (ManualTimer* timer : m_timers) {
            // Of timers due together, the first in the list wins.
            if (timer->m_active && timer->m_due <= target && (!next || timer->m_due < next->m_due))
                next = timer;
        }
        if (!next)
            break;
        const qint64 step = std::max<qint64>(0, next->m_due - m_steady);
        m_steady += step;
        m_now += step;
        // Disarmed and emptied before the call, so the callback may restart or destroy its own
        // timer: one restarting itself every 10 ms runs at 10 and 20 in advance(25) from 0.
        next->m_active = false;
        auto callback = std::move(next->m_callback);
        next->m_callback = nullptr;
        if (callback)
            callback();
    }
    m_now += target - m_steady;
    m_steady = target;
}

int ManualClock::pendingTimers() const {
    int count = 0;
    for (const ManualTimer* timer : m_timers)
        count += timer->m_active ? 1 : 0;
    return count;
}
