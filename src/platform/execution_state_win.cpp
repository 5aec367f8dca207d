#include "execution_state.h"

#include <windows.h>

namespace platform {

struct ExecutionState::Impl {
    bool enabled = false;
};

ExecutionState::ExecutionState() : m_impl(std::make_unique<Impl>()) {}

// The request belongs to the thread that made it; the owning thread normally destroys the object.
ExecutionState::~ExecutionState() {
    if (m_impl->enabled)
        SetThreadExecutionState(ES_CONTINUOUS);
}

void ExecutionState::setKeepAwake(bool enabled) {
    // The answer (the previous state, or 0 on failure) is not needed: there is nothing to fall back
    // to.
    if (enabled)
        SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED);
    else
        SetThreadExecutionState(ES_CONTINUOUS);
    m_impl->enabled = enabled;
}

}  // namespace platform
