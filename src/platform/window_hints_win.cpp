#include "window_hints.h"

namespace platform {

// The host gives its window the tool-window style (WS_EX_TOOLWINDOW), which already keeps it off
// the taskbar and out of Alt+Tab; Windows has no pager.
void excludeFromTaskbar(std::uintptr_t) {}

}  // namespace platform
