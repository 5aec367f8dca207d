#include "fullscreen_probe.h"

namespace platform {
struct FullscreenProbe::Impl {};
FullscreenProbe::FullscreenProbe() = default;
FullscreenProbe::~FullscreenProbe() = default;
bool FullscreenProbe::fullscreenAppInFront() { return false; }
}  // namespace platform
