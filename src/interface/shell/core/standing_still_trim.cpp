/*
 * Every change of view or bubble stops the one timer and starts it anew only if the view is closed
 * and no bubble is on show. The trim therefore runs once after 30 s without a change, and not
 * again until another change restarts the wait.
 */
#include "standing_still_trim.h"

#include "clock.h"
#include "freed_memory.h"
#include "shell/core/shell_state.h"

StandingStillTrim::StandingStillTrim(ShellState& state, Clock& clock, std::function<void()> trim)
    : m_state(state), m_quiet(clock.createTimer()), m_trim(std::move(trim)) {
    if (!m_trim) {
        m_trim = [] {
            platform::returnFreedMemory();
            platform::trimWorkingSet();
        };
    }
}

StandingStillTrim::~StandingStillTrim() = default;

void StandingStillTrim::start() {
    connect(&m_state, &ShellState::viewChanged, this, &StandingStillTrim::restartQuietWait);
    connect(&m_state, &ShellState::bubbleChanged, this, &StandingStillTrim::restartQuietWait);
    restartQuietWait();
}

void StandingStillTrim::restartQuietWait() {
    m_quiet->stop();
    if (m_state.view() != ShellView::Closed || m_state.bubble())
        return;
    m_quiet->start(kQuietMs, [this] { m_trim(); });
}
