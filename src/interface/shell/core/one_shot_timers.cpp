/*
 * A wait takes the first timer that is not running, and a new one is made only when all are busy,
 * so the list grows to the largest number of waits pending at once.
 */
#include "one_shot_timers.h"

#include "clock.h"

OneShotTimers::OneShotTimers(Clock& clock) : m_clock(clock) {}

OneShotTimers::~OneShotTimers() = default;

void OneShotTimers::start(quint64 delayMs, std::function<void()> callback) {
    for (const auto& timer : m_timers) {
        if (!timer->isActive()) {
            timer->start(delayMs, std::move(callback));
            return;
        }
    }
    m_timers.push_back(m_clock.createTimer());
    m_timers.back()->start(delayMs, std::move(callback));
}
