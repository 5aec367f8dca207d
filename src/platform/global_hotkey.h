#pragma once

#include <functional>
#include <memory>

namespace platform {

// Ctrl+Alt+Space registered with the system's own hot-key facility for the whole desktop
// (RegisterHotKey on Windows, a key grab on the X root window), so that the companion is reached
// from wherever the person is; no key is read otherwise. Lives on the thread of the toolkit's
// event loop, which delivers the presses.
class GlobalHotkey {
public:
    explicit GlobalHotkey(std::function<void()> pressed);
    ~GlobalHotkey();
    GlobalHotkey(const GlobalHotkey&) = delete;
    GlobalHotkey& operator=(const GlobalHotkey&) = delete;

    // Registers the combination; false when the system refused it, as when another program holds
    // it already. Registering twice is once.
    bool enable();
    void disable();
    bool isEnabled() const;
    // Whether the system offers the facility at all (not under a toolkit without X11, such as the
    // offscreen one).
    bool isAvailable() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
