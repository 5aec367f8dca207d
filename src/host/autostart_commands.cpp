/*
 * Puts the platform's autostart switch behind three bridge commands, turning its failure texts
 * into results.
 */
#include "autostart_commands.h"

#include "autostart.h"
#include "command_bridge.h"
#include "host_commands.h"

namespace {

Result<Nothing> answer(const std::string& failure) {
    // An empty text means success and gives Nothing; "denied" would give a Failure with that
    // reason.
    return doneUnless(QString::fromStdString(failure));
}

}  // namespace

void registerAutostartCommands(CommandBridge& bridge, platform::Autostart& autostart) {
    bridge.addCommand(host_commands::autostart_is_enabled,
                      [&autostart] { return autostart.isEnabled(); });
    bridge.addCommand(host_commands::autostart_enable,
                      [&autostart] { return answer(autostart.enable()); });
    bridge.addCommand(host_commands::autostart_disable,
                      [&autostart] { return answer(autostart.disable()); });
}
