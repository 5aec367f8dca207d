#include "autostart_commands.h"

#include "autostart.h"
#include "command_bridge.h"

namespace {

CommandResult answer(const std::string& failure) {
    if (failure.empty())
        return CommandResult::value();
    return CommandResult::error(QString::fromStdString(failure));
}

}  // namespace

void registerAutostartCommands(CommandBridge& bridge, platform::Autostart& autostart) {
    bridge.addCommand(QStringLiteral("autostart_is_enabled"), {},
                      [&autostart](const CommandArguments&) {
                          return CommandResult::value(autostart.isEnabled());
                      });
    bridge.addCommand(QStringLiteral("autostart_enable"), {},
                      [&autostart](const CommandArguments&) { return answer(autostart.enable()); });
    bridge.addCommand(
        QStringLiteral("autostart_disable"), {},
        [&autostart](const CommandArguments&) { return answer(autostart.disable()); });
}
