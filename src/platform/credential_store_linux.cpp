#include "credential_store.h"

namespace platform::credentials {
std::optional<std::string> read(std::string_view, std::string_view) { return std::nullopt; }
std::string write(std::string_view, std::string_view, std::string_view) { return "not implemented"; }
std::string remove(std::string_view, std::string_view) { return {}; }
}  // namespace platform::credentials
