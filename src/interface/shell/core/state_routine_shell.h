#pragma once

#include "companion/routine_shell.h"

class HostClient;
class ShellState;
class VoiceOutput;

// The routines' view of the running shell: messages, views and the animation go to the shell's
// state, words to the voice output, alarms and idle time to the host.
class StateRoutineShell final : public RoutineShell {
public:
    StateRoutineShell(ShellState& state, VoiceOutput& voice, HostClient& host);

    void say(const QString& text, const std::optional<Voice>& voice,
             const QList<BubbleAction>& actions) override;
    void ask(const QString& text, const std::optional<Voice>& voice,
             const QList<BubbleAction>& actions, std::function<void()> onUnanswered) override;
    void closeBubble() override;
    void speak(const Voice& voice) override;
    void closeView() override;
    void settleAnimation() override;
    void setAlarm(const QString& id, quint64 delayMs) override;
    void cancelAlarm(const QString& id) override;
    void askIdleSeconds(QObject* context, IdleAnswer answer) override;
    bool sessionLocked() const override;
    std::optional<Agenda> agendaMirror() const override { return m_agenda; }

    // The latest agenda read; none until the agenda is read.
    void setAgendaMirror(std::optional<Agenda> agenda) { m_agenda = std::move(agenda); }

private:
    ShellState& m_state;
    VoiceOutput& m_voice;
    HostClient& m_host;
    std::optional<Agenda> m_agenda;
};
