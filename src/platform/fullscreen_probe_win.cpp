#include "fullscreen_probe.h"

#include <windows.h>
// after windows.h
#include <shellapi.h>

namespace platform {

struct FullscreenProbe::Impl {};

FullscreenProbe::FullscreenProbe() = default;
FullscreenProbe::~FullscreenProbe() = default;

bool FullscreenProbe::fullscreenAppInFront() {
    QUERY_USER_NOTIFICATION_STATE state{};
    if (SHQueryUserNotificationState(&state) != S_OK)
        return false;
    // BUSY: a full-screen application; D3D: an exclusive full-screen game; PRESENTATION:
    // presentation mode is on.
    return state == QUNS_BUSY || state == QUNS_RUNNING_D3D_FULL_SCREEN ||
           state == QUNS_PRESENTATION_MODE;
}

// SHQueryUserNotificationState has no notification of its own.
std::optional<int> FullscreenProbe::announcements() {
    return std::nullopt;
}

bool FullscreenProbe::takeAnnouncements() {
    return false;
}

}  // namespace platform
