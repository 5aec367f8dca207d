#include "input_state.h"

#include "command_bridge.h"

void registerInputStateCommands(CommandBridge& bridge, std::function<quint64()> idleSeconds,
                                std::function<bool()> primaryButtonHeld) {
    bridge.addCommand(QStringLiteral("idle_seconds"), {},
                      [idleSeconds = std::move(idleSeconds)](const CommandArguments&) {
                          return CommandResult::value(static_cast<qint64>(idleSeconds()));
                      });
    bridge.addCommand(QStringLiteral("primary_button_held"), {},
                      [held = std::move(primaryButtonHeld)](const CommandArguments&) {
                          return CommandResult::value(held());
                      });
}
