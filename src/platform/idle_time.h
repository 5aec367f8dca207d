#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// Seconds since the user's last keyboard or mouse input anywhere on the desktop.
class IdleTime {
public:
    IdleTime();
    ~IdleTime();
    IdleTime(const IdleTime&) = delete;
    IdleTime& operator=(const IdleTime&) = delete;

    // Whole seconds, truncated; 0 when the system cannot tell.
    std::uint64_t seconds();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
