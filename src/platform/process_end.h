#pragma once

namespace platform {

// Waits up to `timeoutMs` for the process `pid` to end. True once it has ended (or when no such
// process exists); false when it still runs at the end of the wait.
bool waitForProcessEnd(long long pid, int timeoutMs);

}  // namespace platform
