#pragma once

#include "tray.h"
#include "window_control.h"

#include <QString>

#include <functional>

class CommandBridge;

// Sets the window's always-on-top flag, the tray's check item and tells the interface, in that
// order; stops at the first failure and returns it. The interface is told on every success, also
// when nothing changed. `window` may be null (no main window).
Result<Nothing> apply_always_on_top(bool enabled, WindowControl* window, const TrayItems& tray,
                                    const std::function<void(bool)>& announce);

// set_always_on_top, announced through the bridge's alwaysOnTopChanged.
void registerAlwaysOnTopCommand(CommandBridge& bridge, WindowControl* window, TrayItems tray);
