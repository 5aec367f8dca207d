#include "always_on_top.h"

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
