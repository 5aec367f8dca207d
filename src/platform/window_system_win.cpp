#include "window_system.h"

namespace platform {

// Windows has one window system.
const char* preferredQtPlatform() {
    return nullptr;
}

}  // namespace platform
