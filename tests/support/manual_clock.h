#pragma once

#include "clock.h"

#include <QList>

// A clock that only moves when a test advances it. Due timers fire in order of their deadlines,
// at the moment they are due, so a callback that starts a timer sees the right time.
class ManualClock final : public Clock {
public:
    explicit ManualClock(qint64 startMs = 1'700'000'000'000) : m_now(startMs) {}
    ~ManualClock() override;

    qint64 nowMs() const override { return m_now; }
    qint64 steadyMs() const override { return m_now; }
    std::unique_ptr<Timer> createTimer() override;

    void advance(qint64 ms);
    // Number of timers waiting to fire.
    int pendingTimers() const;

private:
    class ManualTimer;
    friend class ManualTimer;

    qint64 m_now;
    QList<ManualTimer*> m_timers;
};
