#pragma once

#include <memory>

namespace platform {

// Asks the system not to sleep and not to turn the display off. On Windows the request belongs to
// the calling thread, so one long-lived thread owns the object and makes every call.
class ExecutionState {
public:
    ExecutionState();
    ~ExecutionState();
    ExecutionState(const ExecutionState&) = delete;
    ExecutionState& operator=(const ExecutionState&) = delete;

    // true: keep the system and the display awake; false: withdraw the request.
    // A missing system service is not an error: the request then simply has no effect.
    void setKeepAwake(bool enabled);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
