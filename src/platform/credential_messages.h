#pragma once

// Refusals both credential stores give before the store is called (internal to the platform layer).

#include <string>

namespace platform::credentials {

std::string invalidTextMessage();
std::string tooLongMessage();

}  // namespace platform::credentials
