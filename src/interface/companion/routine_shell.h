#pragma once

#include "agenda_record.h"
#include "bubble_action.h"
#include "voice.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// What the routines need from the interface shell. The shell owns the bubbles, the mascot's
// animation, the open view and the bridge to the host's alarms and idle time.
class RoutineShell {
public:
    virtual ~RoutineShell() = default;

    // Shows a message bubble, or queues it behind a bubble that waits for an answer. A bubble
    // with actions stays until one is pressed.
    virtual void say(const QString& text, const std::optional<Voice>& voice,
                     const QList<BubbleAction>& actions) = 0;
    // A bubble with actions that must be answered: `onUnanswered` runs when it closes without one
    // of them pressed.
    virtual void ask(const QString& text, const std::optional<Voice>& voice,
                     const QList<BubbleAction>& actions, std::function<void()> onUnanswered) = 0;
    // Closes the current bubble, whichever it is.
    virtual void closeBubble() = 0;
    // Says `voice` aloud without showing anything.
    virtual void speak(const Voice& voice) = 0;
    // Closes the menu or any open panel.
    virtual void closeView() = 0;
    // Puts the mascot back to rest: `focus` while a block runs, else `idle`.
    virtual void settleAnimation() = 0;

    // Host alarms: `id` comes back to the routine that handles it after `delayMs`. Arming an id
    // again replaces the pending one. Failures are logged by the shell.
    virtual void setAlarm(const QString& id, quint64 delayMs) = 0;
    virtual void cancelAlarm(const QString& id) = 0;

    // Seconds since the user's last keyboard or mouse input, none when the host could not tell.
    // Answers later, and not at all once `context` is gone.
    using IdleAnswer = std::function<void(std::optional<qint64> seconds)>;
    virtual void askIdleSeconds(QObject* context, IdleAnswer answer) = 0;

    // Whether the user's session is locked: nobody is at the screen.
    virtual bool sessionLocked() const = 0;

    // The latest agenda read, none while Google is not connected.
    virtual std::optional<Agenda> agendaMirror() const = 0;
};
