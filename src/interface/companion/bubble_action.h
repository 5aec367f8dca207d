#pragma once

#include <QString>

#include <functional>

// A button under a speech bubble. Pressing it runs `onClick`, which closes the bubble itself
// besides doing its own work.
struct BubbleAction {
    QString label;
    std::function<void()> onClick;
};
