#include "idle_time.h"

namespace platform {
struct IdleTime::Impl {};
IdleTime::IdleTime() = default;
IdleTime::~IdleTime() = default;
std::uint64_t IdleTime::seconds() { return 0; }
}  // namespace platform
