#pragma once

#include "clock.h"

#include <functional>
#include <memory>
#include <optional>

// Tells the routines when the wall clock may have jumped against the steady clock, on which every
// timer waits: a sleep (the steady clock stands still meanwhile), a clock set ahead or back, a
// new time zone. The system's own signals are passed on at once; where the system gives none, a
// check once a minute, while anything waits on the clock, sees the jump itself.
class WallClockWatch {
public:
    // `movedMs`: how far the wall clock moved beyond the steady clock since the last report
    // (negative when set back); for a wake at least the time slept.
    using Report = std::function<void(qint64 movedMs, bool woke)>;

    // A drift smaller than this between two minute checks is no jump (the clock's own slewing).
    static constexpr qint64 kToleranceMs = 1'000;
    static constexpr quint64 kCheckMs = 60'000;

    WallClockWatch(Clock& clock, Report report);
    ~WallClockWatch();

    // The minute check runs while `on`: while any deadline waits.
    void setChecking(bool on);

    // The system's signals.
    void suspending();
    void resumed();
    void clockChanged();

private:
    void minuteCheck();
    // The wall clock's lead over the steady clock that moved since the last look, and now taken.
    qint64 takeMoved();

    Clock& m_clock;
    Report m_report;
    std::unique_ptr<Timer> m_timer;
    bool m_checking = false;
    qint64 m_lead;
    // Wall time when the machine said it was going to sleep.
    std::optional<qint64> m_suspendedAt;
};
