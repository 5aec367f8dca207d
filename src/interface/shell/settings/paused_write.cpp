/*
 * Holds one write behind a single-shot timer: schedule() restarts the pause, and flush() writes
 * early only if the timer is running.
 */
#include "paused_write.h"

PausedWrite::PausedWrite(std::function<void()> write) : m_write(std::move(write)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kPauseMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { m_write(); });
}

PausedWrite::~PausedWrite() {
    flush();
}

void PausedWrite::schedule() {
    m_timer.start();
}

void PausedWrite::flush() {
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    m_write();
}
