#pragma once

#include "alarms.h"
#include "command_bridge.h"
#include "fullscreen_watcher.h"
#include "hit_regions.h"
#include "keep_awake.h"
#include "tray.h"
#include "window_control.h"

#include <functional>

// What the shell's commands act on.
struct HostServices {
    HitRegions& hitRegions;
    FullscreenState& fullscreen;
    KeepAwakeState& keepAwake;
    AlarmScheduler& alarms;
    WindowControl* window;
    TrayItems tray;
    std::function<quint64()> idleSeconds;
    std::function<bool()> primaryButtonHeld;
    std::function<void()> quit;
};

// Registers the shell's commands: hit regions, window state, idle time, alarms, quit and the
// interface's log line.
void registerHostCommands(CommandBridge& bridge, const HostServices& services);
