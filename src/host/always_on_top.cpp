#include "always_on_top.h"

#include "command_bridge.h"
#include "host_commands.h"

QString apply_always_on_top(bool enabled, WindowControl* window, const TrayItems& tray,
                            const std::function<void(bool)>& announce) {
    if (window) {
        if (QString error = window->setAlwaysOnTop(enabled); !error.isEmpty())
            return error;
    }
    if (!tray.alwaysOnTop)
        return QStringLiteral("El menú de la bandeja no tiene la opción Siempre encima.");
    tray.alwaysOnTop->setChecked(enabled);
    announce(enabled);
    return {};
}

void registerAlwaysOnTopCommand(CommandBridge& bridge, WindowControl* window, TrayItems tray) {
    bridge.addCommand(host_commands::set_always_on_top, [&bridge, window, tray](bool enabled) {
        return doneUnless(apply_always_on_top(
            enabled, window, tray, [&bridge](bool on) { emit bridge.alwaysOnTopChanged(on); }));
    });
}
