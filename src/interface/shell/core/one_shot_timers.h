#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class Clock;
class Timer;

// Any number of independent one-shot waits on one clock: starting one never replaces another.
// Timers that have fired are reused for later waits.
class OneShotTimers {
public:
    explicit OneShotTimers(Clock& clock);
    ~OneShotTimers();

    void start(quint64 delayMs, std::function<void()> callback);

private:
    Clock& m_clock;
    std::vector<std::unique_ptr<Timer>> m_timers;
};
