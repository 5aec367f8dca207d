#pragma once

class CommandBridge;

namespace platform {
class Autostart;
}

// autostart_is_enabled (a boolean), autostart_enable and autostart_disable (null, or the system's
// description of the failure).
void registerAutostartCommands(CommandBridge& bridge, platform::Autostart& autostart);
