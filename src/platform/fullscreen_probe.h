#pragma once

#include <memory>
#include <optional>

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

    // A descriptor that turns readable when the window manager announces that another window
    // became active or the active one changed its state; nothing where changes are not
    // announced, and the answer must be asked for every while.
    std::optional<int> announcements();
    // Reads what was announced: whether the answer may have changed since the last call.
    bool takeAnnouncements();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
