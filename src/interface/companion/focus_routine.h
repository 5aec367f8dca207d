#pragma once

#include "focus_block.h"

#include <QObject>

#include <optional>

class Clock;
class Progress;
class RoutineShell;
class SettingsStore;

// Focus blocks: at most one runs; it is kept in the settings store under `focus` so that it
// survives a restart, and earns one XP per minute when it ends.
class FocusRoutine final : public QObject {
    Q_OBJECT
public:
    FocusRoutine(RoutineShell& shell, Progress& progress, SettingsStore& settings,
                 const Clock& clock, QObject* parent = nullptr);

    // The running block, none when no block runs.
    std::optional<FocusBlock> block() const { return m_block; }

    // Starts a block of `minutes` (one of kFocusMinutes, others are ignored), replacing a running
    // one: closes the open view and only speaks.
    void startFocus(qint64 minutes);
    // Stops the running block without XP and says nothing.
    void cancelFocus();
    // Handler of the alarm `focus`: the block ends when its end has come on the wall clock (the
    // alarm waits on the steady clock, which a clock set back leaves ahead); otherwise the alarm
    // waits for the rest.
    void focusAlarm();
    // Ends the running block, logs its XP for the day its end fell on and says so. A block whose
    // XP waits for the database to be written stays in the settings store, so that a restart
    // before then still counts it.
    void finishFocus();
    // The wall clock moved `movedMs` beyond the steady one: a block whose end has passed (in a
    // sleep, or with the clock set ahead) ends now; one still running waits for its end on the
    // new wall clock. A clock set back moves the end back with it: the time left stays.
    void followClock(qint64 movedMs);
    // Every act kept while the database could not be written is written now.
    void heldWritesDone();
    // At start-up: the stored block runs on with an alarm for the time left, or finishes at once
    // with its full XP when its end has passed.
    void restoreFocus();

signals:
    // block() changed.
    void blockChanged();

private:
    // Waits for the running block's end, or ends it when that has come.
    void awaitEnd();
    void setBlock(const std::optional<FocusBlock>& block);
    void storeBlock(const std::optional<FocusBlock>& block);
    // Takes a finished block out of the settings store, unless another one was stored since.
    void forgetFinished(const FocusBlock& finished);

    RoutineShell& m_shell;
    Progress& m_progress;
    SettingsStore& m_settings;
    const Clock& m_clock;
    std::optional<FocusBlock> m_block;
    // Finished, with its XP waiting to be written.
    std::optional<FocusBlock> m_waiting;
};
