#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

// A one-shot timer. Starting it again replaces the pending run.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void start(quint64 delayMs, std::function<void()> callback) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Everything that waits or reads the time goes through a Clock, so tests drive time by hand
// instead of sleeping.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since 1970-01-01 UTC.
    virtual qint64 nowMs() const = 0;
    // Milliseconds on a steady clock with an arbitrary origin.
    virtual qint64 steadyMs() const = 0;
    virtual std::unique_ptr<Timer> createTimer() = 0;
};

// The real clock: timers run on the calling thread's Qt event loop.
class SystemClock final : public Clock {
public:
    // Delays longer than `maxChunkMs` are waited out in several chunks, since a native timer
    // takes at most a signed 32-bit count of milliseconds.
    explicit SystemClock(quint64 maxChunkMs = kMaxNativeTimerMs);

    qint64 nowMs() const override;
    qint64 steadyMs() const override;
    std::unique_ptr<Timer> createTimer() override;

    static SystemClock& shared();

    static constexpr quint64 kMaxNativeTimerMs = 0x7fffffff;

private:
    quint64 m_maxChunkMs;
};
