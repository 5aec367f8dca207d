#pragma once

#include "companion/voice.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A button under a speech bubble. Its `onClick` closes the bubble itself (through
// ShellState::closeBubble) besides doing its own work.
struct BubbleAction {
    QString label;
    std::function<void()> onClick;
};

// A message as handed to ShellState::say, and as it waits in the bubble queue.
struct Message {
    QString text;
    std::optional<Voice> voice;
    QList<BubbleAction> actions;
};

// The speech bubble on show.
struct Bubble {
    quint64 id = 0;
    QString text;
    QList<BubbleAction> actions;
};
