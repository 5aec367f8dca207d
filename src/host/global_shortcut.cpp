/*
 * Answers set_global_shortcut by driving the hotkey, held by reference, so it must outlive the
 * registered command. Disabling always succeeds; enabling asks for availability first, so a
 * missing facility is not reported as a taken shortcut.
 */
#include "global_shortcut.h"

#include "host_commands.h"

void registerGlobalShortcutCommand(CommandBridge& bridge, platform::GlobalHotkey& hotkey) {
    bridge.addCommand(host_commands::set_global_shortcut,
                      [&hotkey](bool enabled) -> Result<Nothing> {
                          if (!enabled) {
                              hotkey.disable();
                              return {};
                          }
                          if (!hotkey.isAvailable())
                              return Failure{QStringLiteral("shortcut_unavailable")};
                          if (hotkey.enable())
                              return {};
                          return Failure{QStringLiteral("shortcut_taken")};
                      });
}
