/*
 * Hands each request of the routines straight to the shell's state, the voice output or the host,
 * adding no checks or queue of its own.
 */
#include "state_routine_shell.h"

#include "companion/voice_output.h"
#include "host_client.h"
#include "shell_state.h"

StateRoutineShell::StateRoutineShell(ShellState& state, VoiceOutput& voice, HostClient& host)
    : m_state(state), m_voice(voice), m_host(host) {}

void StateRoutineShell::say(const QString& text, const std::optional<Voice>& voice,
                            const QList<BubbleAction>& actions) {
    m_state.say(text, voice, actions);
}

void StateRoutineShell::ask(const QString& text, const std::optional<Voice>& voice,
                            const QList<BubbleAction>& actions,
                            std::function<void()> onUnanswered) {
    m_state.ask(text, voice, actions, std::move(onUnanswered));
}

// Gives no id, so whichever bubble is on show closes, and its unanswered callback runs if it is
// still set.
void StateRoutineShell::closeBubble() {
    m_state.closeBubble();
}

// Goes past the message queue, so the full-screen and lock flags in the shell's state do not hold
// these words back here.
void StateRoutineShell::speak(const Voice& voice) {
    m_voice.speak(voice);
}

void StateRoutineShell::closeView() {
    m_state.openView(ShellView::Closed);
}

void StateRoutineShell::settleAnimation() {
    m_state.settleAnimation();
}

void StateRoutineShell::setAlarm(const QString& id, quint64 delayMs) {
    m_host.setAlarm(id, delayMs);
}

void StateRoutineShell::cancelAlarm(const QString& id) {
    m_host.cancelAlarm(id);
}

bool StateRoutineShell::sessionLocked() const {
    return m_state.isSessionLocked();
}

void StateRoutineShell::askIdleSeconds(QObject* context, IdleAnswer answer) {
    m_host.idleSeconds(context, std::move(answer));
}
