#include "always_on_top.h"

#include "command_bridge.h"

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
    const Argument<bool> enabled{QStringLiteral("enabled")};
    bridge.addCommand(
        QStringLiteral("set_always_on_top"), {enabled},
        [&bridge, window, tray, enabled](const CommandArguments& a) {
            const QString error =
                apply_always_on_top(a.value(enabled), window, tray,
                                    [&bridge](bool on) { emit bridge.alwaysOnTopChanged(on); });
            return error.isEmpty() ? CommandResult::value() : CommandResult::error(error);
        });
}
