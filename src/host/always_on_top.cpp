/*
 * Carries one on/off choice from the bridge command to the window, the tray's check item and the
 * interface, passing the announcement in as a function.
 */
#include "always_on_top.h"

#include "command_bridge.h"
#include "host_commands.h"

Result<Nothing> apply_always_on_top(bool enabled, WindowControl* window, const TrayItems& tray,
                                    const std::function<void(bool)>& announce) {
    if (window) {
        if (Result<Nothing> set = window->setAlwaysOnTop(enabled); set.isError())
            return set;
    }
    // Without the check item the call fails here, after the window has already changed and before
    // anything is announced.
    if (!tray.alwaysOnTop)
        return Failure{QStringLiteral("El menú de la bandeja no tiene la opción Siempre encima.")};
    tray.alwaysOnTop->setChecked(enabled);
    announce(enabled);
    return Nothing{};
}

void registerAlwaysOnTopCommand(CommandBridge& bridge, WindowControl* window, TrayItems tray) {
    bridge.addCommand(host_commands::set_always_on_top, [&bridge, window, tray](bool enabled) {
        return apply_always_on_top(enabled, window, tray,
                                   [&bridge](bool on) { emit bridge.alwaysOnTopChanged(on); });
    });
}
