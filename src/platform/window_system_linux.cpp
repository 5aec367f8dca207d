/*
 * Chooses Qt's platform from two environment variables alone.
 */
#include "window_system.h"

#include <QtGlobal>

namespace platform {

const char* preferredQtPlatform() {
    // Without DISPLAY, xcb would have no server to connect to.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    return "xcb";
}

}  // namespace platform
