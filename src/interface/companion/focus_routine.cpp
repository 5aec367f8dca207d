/*
 * Takes one timed block from its start to its XP, with the running block in m_block and a copy in
 * the settings store. The alarm and clock changes lead to awaitEnd, which compares the block's end
 * with the wall clock and either waits again or calls finishFocus. Finishing empties m_block at
 * once but leaves the stored copy until the XP was written or refused for good, and heldWritesDone
 * clears a copy that a delayed write left behind.
 */
#include "focus_routine.h"

#include "clock.h"
#include "messages.h"
#include "progress.h"
#include "routine_shell.h"
#include "routine_timings.h"
#include "routines_logging.h"
#include "settings/settings_store.h"

#include <algorithm>

using namespace Qt::StringLiterals;

FocusRoutine::FocusRoutine(RoutineShell& shell, Progress& progress, SettingsStore& settings,
                           const Clock& clock, QObject* parent)
    : QObject(parent), m_shell(shell), m_progress(progress), m_settings(settings), m_clock(clock) {}

void FocusRoutine::startFocus(qint64 minutes) {
    if (!isFocusLength(minutes)) {
        qCWarning(lcRoutines) << "no focus block lasts" << minutes << "minutes";
        return;
    }
    const qint64 now = m_clock.nowMs();
    const FocusBlock block{minutes, now + minutes * kMinuteMs};
    setBlock(block);
    m_shell.setAlarm(kFocusAlarm.toString(), alarmDelayUntil(block.endsAt, now));
    m_shell.closeView();
    m_shell.settleAnimation();
    const QString min = QString::number(minutes);
    m_shell.speak(pickMessage(m_settings, MessageKey::focusStart, {{u"min"_s, min}}).voice);
}

void FocusRoutine::cancelFocus() {
    m_shell.cancelAlarm(kFocusAlarm.toString());
    // Clears the stored copy too, otherwise restoreFocus would bring the cancelled block back at
    // the next start.
    setBlock(std::nullopt);
    m_shell.settleAnimation();
}

void FocusRoutine::focusAlarm() {
    if (m_block)
        awaitEnd();
}

void FocusRoutine::followClock(qint64 movedMs) {
    if (!m_block)
        return;
    if (movedMs < 0) {
        // With 8 of 20 minutes left and the clock set back an hour, the end also moves back an
        // hour and 8 minutes remain. The minimum keeps the time left from exceeding the block's
        // full length.
        const qint64 latestEnd = m_clock.nowMs() + m_block->lengthMs();
        setBlock(FocusBlock{m_block->minutes, std::min(m_block->endsAt + movedMs, latestEnd)});
    }
    awaitEnd();
}

// Needs a running block, which both callers check first. m_block may be empty on return.
void FocusRoutine::awaitEnd() {
    const qint64 now = m_clock.nowMs();
    if (m_block->endsAt > now)
        m_shell.setAlarm(kFocusAlarm.toString(), alarmDelayUntil(m_block->endsAt, now));
    else
        finishFocus();
}

void FocusRoutine::finishFocus() {
    if (!m_block)
        return;
    // Emptied directly and not through setBlock, which would also wipe the stored copy before the
    // XP is written. A second call finds no block and earns nothing.
    const FocusBlock finished = *std::exchange(m_block, std::nullopt);
    const qint64 minutes = finished.minutes;
    emit blockChanged();
    m_shell.settleAnimation();
    // Ended while the PC slept or the program was closed: it counts for the day it ended on.
    const qint64 endedAt = std::min(finished.endsAt, m_clock.nowMs());
    m_progress.recordFocusBlock(
        minutes, this,
        [this, finished, minutes](const DbResult<qint64>& result) {
            if (result.isTrouble()) {
                qCWarning(lcRoutines).noquote()
                    << "the focus block will be logged later:" << result.error();
                m_waiting = finished;
                return;
            }
            // Reached on success and on a lasting error alike: a copy left in the store would be
            // finished again at the next start.
            forgetFinished(finished);
            if (result.isError()) {
                qCWarning(lcRoutines).noquote()
                    << "the focus block could not be logged:" << result.error();
                return;
            }
            const PickedMessage message = pickMessage(
                m_settings, MessageKey::focusDone,
                {{u"min"_s, QString::number(minutes)}, {u"xp"_s, QString::number(result.value())}});
            m_shell.say(message.text, message.voice, {});
        },
        endedAt);
}

void FocusRoutine::restoreFocus() {
    const qint64 now = m_clock.nowMs();
    const auto stored = focusBlockFromJson(m_settings.readSetting(SettingKeys::focus), now);
    if (!stored)
        return;
    // Stored again, so that an end brought back within the block's length stays there.
    setBlock(stored);
    if (stored->endsAt > now) {
        m_shell.setAlarm(kFocusAlarm.toString(), alarmDelayUntil(stored->endsAt, now));
        m_shell.settleAnimation();
    } else {
        finishFocus();
    }
}

void FocusRoutine::heldWritesDone() {
    if (const auto waiting = std::exchange(m_waiting, std::nullopt))
        forgetFinished(*waiting);
}

void FocusRoutine::setBlock(const std::optional<FocusBlock>& block) {
    m_block = block;
    storeBlock(block);
    emit blockChanged();
}

void FocusRoutine::storeBlock(const std::optional<FocusBlock>& block) {
    if (!m_settings.writeSetting(SettingKeys::focus, focusBlockJson(block)))
        qCWarning(lcRoutines) << "the focus block could not be stored";
}

void FocusRoutine::forgetFinished(const FocusBlock& finished) {
    // A block started meanwhile has already replaced the finished one in the store, so clearing it
    // would lose the running block.
    if (m_block)
        return;
    const auto stored =
        focusBlockFromJson(m_settings.readSetting(SettingKeys::focus), m_clock.nowMs());
    if (stored && *stored == finished)
        storeBlock(std::nullopt);
}
