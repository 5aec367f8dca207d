#include "idle_time.h"

#include <windows.h>

namespace platform {

struct IdleTime::Impl {};

IdleTime::IdleTime() = default;
IdleTime::~IdleTime() = default;

std::uint64_t IdleTime::seconds() {
    LASTINPUTINFO info{};
    info.cbSize = sizeof(info);
    if (!GetLastInputInfo(&info))
        return 0;
    // Both counters are 32-bit milliseconds since boot; the unsigned difference stays right across
    // the wrap after 49.7 days.
    const DWORD elapsedMs = GetTickCount() - info.dwTime;
    return elapsedMs / 1000;
}

}  // namespace platform
