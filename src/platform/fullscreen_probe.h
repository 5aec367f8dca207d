#pragma once

#include <memory>

namespace platform {

// Whether a full-screen application (game, video, presentation) of another process is in front.
class FullscreenProbe {
public:
    FullscreenProbe();
    ~FullscreenProbe();
    FullscreenProbe(const FullscreenProbe&) = delete;
    FullscreenProbe& operator=(const FullscreenProbe&) = delete;

    // False when the system cannot tell.
    bool fullscreenAppInFront();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
