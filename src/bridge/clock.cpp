/*
 * Reads wall time from QDateTime and steady time from one QElapsedTimer that the whole process
 * shares. A timer turns its delay into a deadline on the steady clock and waits toward it in
 * chunks that a native timer can hold, looking at the deadline again after each one and running
 * its callback once it is reached.
 */
#include "clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

namespace {

qint64 steadyNow() {
    // The first call sets the origin, so steady times count from then.
    static const QElapsedTimer origin = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return origin.elapsed();
}

class SystemTimer final : public Timer {
public:
    explicit SystemTimer(quint64 maxChunkMs) : m_maxChunkMs(maxChunkMs) {
        m_timer.setSingleShot(true);
        // Coarse timers may fire up to 5 % early or late: an hour-long alarm would drift by
        // minutes.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { onChunkElapsed(); });
    }

    void start(quint64 delayMs, std::function<void()> callback) override {
        m_callback = std::move(callback);
        // The cap at 2^62 keeps the cast positive and leaves room to add the current time without
        // overflowing qint64.
        m_deadline = steadyNow() + static_cast<qint64>(std::min<quint64>(delayMs, kFarFuture));
        armNextChunk();
    }

    void stop() override {
        m_timer.stop();
        m_callback = nullptr;
    }

    bool isActive() const override { return m_timer.isActive(); }

private:
    static constexpr quint64 kFarFuture = quint64(1) << 62;

    void armNextChunk() {
        const qint64 remaining = std::max<qint64>(0, m_deadline - steadyNow());
        m_timer.start(
            static_cast<int>(std::min<quint64>(static_cast<quint64>(remaining), m_maxChunkMs)));
    }

    void onChunkElapsed() {
        // With chunks of 1000 ms, a delay of 2500 ms is waited out as about 1000, 1000 and 500.
        if (steadyNow() < m_deadline) {
            armNextChunk();
            return;
        }
        // Moved out and cleared before the call, so a callback that starts this timer again keeps
        // its new callback.
        auto callback = std::move(m_callback);
        m_callback = nullptr;
        if (callback)
            callback();
    }

    quint64 m_maxChunkMs;
    QTimer m_timer;
    qint64 m_deadline = 0;
    std::function<void()> m_callback;
};

}  // namespace

// At least 1 ms, since chunks of 0 would spin the event loop until the deadline.
SystemClock::SystemClock(quint64 maxChunkMs)
    : m_maxChunkMs(std::max<quint64>(1, std::min(maxChunkMs, kMaxNativeTimerMs))) {}

qint64 SystemClock::nowMs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 SystemClock::steadyMs() const {
    return steadyNow();
}

std::unique_ptr<Timer> SystemClock::createTimer() {
    return std::make_unique<SystemTimer>(m_maxChunkMs);
}

SystemClock& SystemClock::shared() {
    static SystemClock clock;
    return clock;
}
