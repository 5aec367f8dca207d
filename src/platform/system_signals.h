#pragma once

#include <functional>
#include <memory>

namespace platform {

// What the system tells of the moments the wall clock may jump and of the user's session. Every
// handler runs on the thread that made this object, from its event loop; a handler may be empty.
// Where the system offers no such signal nothing comes, and the caller's own checks must do.
class SystemSignals {
public:
    struct Handlers {
        // The machine is about to sleep.
        std::function<void()> suspending;
        // The machine woke from sleep.
        std::function<void()> resumed;
        // The system clock was set, or the time zone changed.
        std::function<void()> clockChanged;
        // The session was locked (true) or unlocked (false).
        std::function<void(bool locked)> lockChanged;
    };

    explicit SystemSignals(Handlers handlers);
    ~SystemSignals();
    SystemSignals(const SystemSignals&) = delete;
    SystemSignals& operator=(const SystemSignals&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
