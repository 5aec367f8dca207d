#pragma once

#include "clock.h"

#include <QList>

// A clock that only moves when a test advances it. Due timers fire in order of their deadlines,
// at the moment they are due, so a callback that starts a timer sees the right time. Timers wait
// on the steady clock, as the system's do; the wall clock may be moved apart from it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(qint64 startMs = 1'700'000'000'000) : m_now(startMs), m_steady(startMs) {}
    ~ManualClock() override;

    qint64 nowMs() const override { return m_now; }
    qint64 steadyMs() const override { return m_steady; }
    std::unique_ptr<Timer> createTimer() override;

    // Both clocks run on by `ms`.
    void advance(qint64 ms);
    // Only the wall clock moves, no timer fires: a sleep of `ms` as a process sees it (the steady
    // clock stands still meanwhile), a clock set ahead, or set back for a negative `ms`.
    void jumpWall(qint64 ms) { m_now += ms; }
    // Number of timers waiting to fire.
    int pendingTimers() const;

private:
    class ManualTimer;
    friend class ManualTimer;

    qint64 m_now;
    qint64 m_steady;
    QList<ManualTimer*> m_timers;
};
