#pragma once

// Text helpers shared by the Windows implementations (internal to the platform layer).

#include <optional>
#include <string>
#include <string_view>

namespace platform::win {

// UTF-8 to UTF-16; nothing for invalid UTF-8. The result is sized exactly, so the caller can wipe
// it.
std::optional<std::wstring> toWide(std::string_view utf8);
// UTF-16 to UTF-8; nothing for invalid UTF-16 (e.g. a lone surrogate).
std::optional<std::string> toUtf8(std::wstring_view wide);
// The system's description of a Win32 error code, in UTF-8, without the trailing line break.
std::string systemMessage(unsigned long code);

}  // namespace platform::win
