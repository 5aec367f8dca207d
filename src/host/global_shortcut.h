#pragma once

#include "command_bridge.h"
#include "global_hotkey.h"

// The command set_global_shortcut: registers or drops the desktop-wide Ctrl+Alt+Espacio. A
// refusal by the system (another program holds it) is answered "shortcut_taken", a system
// without the facility "shortcut_unavailable".
void registerGlobalShortcutCommand(CommandBridge& bridge, platform::GlobalHotkey& hotkey);
