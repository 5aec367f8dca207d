/*
 * Answers the interface's questions about idle time and the primary button by calling the supplied
 * functions anew on each command, so no state is kept here.
 */
#include "input_state.h"

#include "command_bridge.h"
#include "host_commands.h"

void registerInputStateCommands(CommandBridge& bridge, std::function<quint64()> idleSeconds,
                                std::function<bool()> primaryButtonHeld) {
    bridge.addCommand(host_commands::idle_seconds,
                      [idleSeconds = std::move(idleSeconds)] { return idleSeconds(); });
    bridge.addCommand(host_commands::primary_button_held,
                      [held = std::move(primaryButtonHeld)] { return held(); });
}
