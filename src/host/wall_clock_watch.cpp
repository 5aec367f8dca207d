/*
 * Measures jumps of the wall clock as changes in its lead over the steady clock. System signals
 * and a repeating check share one baseline, `m_lead`, which each report renews, so a jump is not
 * counted twice.
 */
#include "wall_clock_watch.h"

#include "host_logging.h"

#include <algorithm>
#include <cstdlib>

WallClockWatch::WallClockWatch(Clock& clock, Report report)
    : m_clock(clock),
      m_report(std::move(report)),
      m_timer(clock.createTimer()),
      m_lead(clock.nowMs() - clock.steadyMs()) {}

WallClockWatch::~WallClockWatch() = default;

void WallClockWatch::setChecking(bool on) {
    // A repeated call must not restart the wait, or frequent calls could keep putting the check
    // off.
    if (on == m_checking)
        return;
    m_checking = on;
    if (on)
        m_timer->start(kCheckMs, [this] { minuteCheck(); });
    else
        m_timer->stop();
}

void WallClockWatch::suspending() {
    m_suspendedAt = m_clock.nowMs();
}

void WallClockWatch::resumed() {
    qint64 moved = takeMoved();
    // Where the steady clock ran on through the sleep, the sleep shows only in wall time.
    if (const auto since = std::exchange(m_suspendedAt, std::nullopt))
        moved = std::max(moved, m_clock.nowMs() - *since);
    qCInfo(lcAlarms) << "woke, the wall clock moved" << moved << "ms";
    m_report(moved, true);
}

void WallClockWatch::clockChanged() {
    const qint64 moved = takeMoved();
    qCInfo(lcAlarms) << "the clock or the time zone changed, the wall clock moved" << moved << "ms";
    m_report(moved, false);
}

void WallClockWatch::minuteCheck() {
    // Rearmed before the report, so that a handler calling `setChecking(false)` really stops it.
    m_timer->start(kCheckMs, [this] { minuteCheck(); });
    const qint64 lead = m_clock.nowMs() - m_clock.steadyMs();
    // The baseline stays here, so slow drift adds up: at 400 ms a check, the third sees 1,200 and
    // reports it.
    if (std::abs(lead - m_lead) < kToleranceMs)
        return;
    const qint64 moved = takeMoved();
    qCInfo(lcAlarms) << "the wall clock jumped" << moved << "ms";
    m_report(moved, false);
}

qint64 WallClockWatch::takeMoved() {
    const qint64 lead = m_clock.nowMs() - m_clock.steadyMs();
    return lead - std::exchange(m_lead, lead);
}
