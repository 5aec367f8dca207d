#include "window_hints.h"

namespace platform {
void excludeFromTaskbar(std::uintptr_t) {}
}  // namespace platform
