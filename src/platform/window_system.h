#pragma once

namespace platform {

// The Qt platform the program starts on where the person has not chosen one (QT_QPA_PLATFORM
// unset or empty; a "-platform" argument still wins over it), or null to leave the choice to Qt.
// The window's placement above the taskbar, its staying on top and its input shape are X11's: in
// a Wayland session with Xwayland, where Qt would take Wayland, this is X11 through Xwayland.
const char* preferredQtPlatform();

}  // namespace platform
