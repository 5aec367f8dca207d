/*
 * Stands in for the shell: what the routines ask for is recorded in public fields, and what they
 * query is answered from fields the test sets. Alarms are one-shot timers on the given clock; when
 * one fires, its id goes to `dispatch`, which the fixture connects to the routines. Everything
 * runs within the call, so a test can check the result right after advancing the clock.
 */
#pragma once

#include "clock.h"
#include "companion/routine_shell.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>

// A bubble the routines asked for.
struct SaidBubble {
    QString text;
    std::optional<Voice> voice;
    QList<BubbleAction> actions;

    QStringList labels() const {
        QStringList labels;
        for (const BubbleAction& action : actions)
            labels.append(action.label);
        return labels;
    }
};

// The shell as the routines see it. Its host alarms run on the test's clock and come back
// through `dispatch`, as the host's "alarm" event does.
class FakeRoutineShell final : public RoutineShell {
public:
    explicit FakeRoutineShell(Clock& clock) : m_clock(clock) {}

    void say(const QString& text, const std::optional<Voice>& voice,
             const QList<BubbleAction>& actions) override {
        said.append({text, voice, actions});
    }
    // Recorded in `said` like a plain bubble; the final callback is dropped and never runs.
    void ask(const QString& text, const std::optional<Voice>& voice,
             const QList<BubbleAction>& actions, std::function<void()>) override {
        said.append({text, voice, actions});
    }
    void closeBubble() override { ++bubblesClosed; }
    void speak(const Voice& voice) override { spoken.append(voice); }
    void closeView() override { ++viewsClosed; }
    void settleAnimation() override { ++settled; }

    // Arming an id again reuses its timer and overwrites its due time, so there is one alarm per
    // id.
    void setAlarm(const QString& id, quint64 delayMs) override {
        std::unique_ptr<Timer>& timer = m_timers[id];
        if (!timer)
            timer = m_clock.createTimer();
        m_due.insert(id, m_clock.steadyMs() + static_cast<qint64>(delayMs));
        timer->start(delayMs, [this, id] {
            // Removed before dispatching, since the handler may arm the same id again; removing it
            // afterwards would erase the new due time and alarmIn would report none.
            m_due.remove(id);
            if (dispatch)
                dispatch(id);
        });
    }
    void cancelAlarm(const QString& id) override {
        // Noted even when no such alarm is armed.
        cancelled.append(id);
        m_due.remove(id);
        if (const auto timer = m_timers.find(id); timer != m_timers.end())
            timer->second->stop();
    }
    void askIdleSeconds(QObject*, IdleAnswer answer) override { answer(idleSeconds); }
    bool sessionLocked() const override { return locked; }
    std::optional<Agenda> agendaMirror() const override { return agenda; }

    // How long until alarm `id` fires; none when it is not armed.
    std::optional<qint64> alarmIn(const QString& id) const {
        const auto due = m_due.find(id);
        // Measured on the steady clock, like the timers, so a jump of the wall clock leaves it
        // unchanged. Armed for 20 minutes and 5 minutes on, it gives 15.
        return due == m_due.end() ? std::nullopt : std::optional(*due - m_clock.steadyMs());
    }
    QStringList armedAlarms() const {
        QStringList ids = m_due.keys();
        // QHash keeps no order; sorting lets tests compare the whole list.
        ids.sort();
        return ids;
    }

    // Presses the button `label` of the latest bubble that has one.
    void press(const QString& label) {
        for (auto bubble = said.crbegin(); bubble != said.crend(); ++bubble) {
            for (const BubbleAction& action : bubble->actions) {
                if (action.label == label) {
                    // Copied before the call: the click may append to `said`, which can move the
                    // bubbles and destroy the action while it is running.
                    const auto onClick = action.onClick;
                    onClick();
                    return;
                }
            }
        }
        ADD_FAILURE() << "no bubble has the button " << label.toStdString();
    }

    // While unset, an alarm that fires is dropped silently. Tests may wrap it to watch the alarms.
    std::function<void(const QString& alarmId)> dispatch;
    // What `idle_seconds` answers; none when it fails.
    std::optional<qint64> idleSeconds = 0;
    bool locked = false;
    std::optional<Agenda> agenda;

    QList<SaidBubble> said;
    QList<Voice> spoken;
    QStringList cancelled;
    int bubblesClosed = 0;
    int viewsClosed = 0;
    int settled = 0;

private:
    // Must outlive the shell, which keeps only a reference.
    Clock& m_clock;
    // Timers stay here after firing or being cancelled; `m_due` alone tells which alarms are
    // armed.
    std::map<QString, std::unique_ptr<Timer>> m_timers;
    QHash<QString, qint64> m_due;
};
