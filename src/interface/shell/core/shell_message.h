#pragma once

#include "companion/bubble_action.h"
#include "companion/voice.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A message as handed to ShellState::say, and as it waits in the bubble queue.
struct Message {
    QString text;
    std::optional<Voice> voice;
    QList<BubbleAction> actions;
    // For a bubble with actions: runs when it closes without any of them pressed.
    std::function<void()> onUnanswered;
};

// The speech bubble on show.
struct Bubble {
    quint64 id = 0;
    QString text;
    QList<BubbleAction> actions;
    // Emptied once one of the actions is pressed.
    std::function<void()> onUnanswered;
};
