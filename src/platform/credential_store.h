#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Longest value the store takes, in UTF-16 code units.
inline constexpr std::size_t kMaxCredentialCodeUnits = 1280;

// Number of UTF-16 code units of a UTF-8 text (characters outside the Basic Multilingual Plane
// count twice).
std::size_t utf16Length(std::string_view utf8);

// The user's credential store: Windows credentials, or the Secret Service on Linux. Every entry
// lives under a service name; texts are UTF-8.
namespace credentials {

// The stored value, or nothing for a missing entry and for every failure.
std::optional<std::string> read(std::string_view service, std::string_view entry);
// Creates or replaces the entry whole. Empty on success, else the store's description of the
// failure. Values longer than kMaxCredentialCodeUnits are refused before the store is called.
std::string write(std::string_view service, std::string_view entry, std::string_view value);
// Deletes the entry; a missing entry counts as success. Empty on success, else the failure.
std::string remove(std::string_view service, std::string_view entry);

}  // namespace credentials
}  // namespace platform
