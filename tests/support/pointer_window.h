#pragma once

#include <QtGlobal>

// The window that gets the pointer where it stands now, as the X server decides (input shapes
// included): the client window, also when a window manager's frame holds it; 0 over the bare
// desktop.
quint64 windowUnderPointer();
