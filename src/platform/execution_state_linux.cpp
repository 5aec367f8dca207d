#include "execution_state.h"

namespace platform {
struct ExecutionState::Impl {};
ExecutionState::ExecutionState() = default;
ExecutionState::~ExecutionState() = default;
void ExecutionState::setKeepAwake(bool) {}
}  // namespace platform
