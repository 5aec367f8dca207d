#pragma once

#include <QtGlobal>

#include <functional>

class CommandBridge;

// What the user is doing with keyboard and mouse: idle_seconds, and primary_button_held, which
// tells a drag of the window that the button was let go while the system's move loop held the
// pointer and the window heard nothing.
void registerInputStateCommands(CommandBridge& bridge, std::function<quint64()> idleSeconds,
                                std::function<bool()> primaryButtonHeld);
