#pragma once

#include <string>
#include <string_view>

namespace platform {

// Hands a web address (UTF-8, already encoded) to the program the user chose for web links. Empty
// on success, else the system's reason.
std::string openWebAddress(std::string_view address);

}  // namespace platform
