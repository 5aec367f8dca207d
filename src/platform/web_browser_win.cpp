#include "web_browser.h"

#include "win_text.h"

#include <windows.h>
// after windows.h
#include <shellapi.h>

namespace platform {

// The shell opens the address with the user's choice for its scheme, as a click on a link does.
std::string openWebAddress(std::string_view address) {
    const auto wide = win::toWide(address);
    if (!wide)
        return win::systemMessage(ERROR_NO_UNICODE_TRANSLATION);
    SetLastError(0);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32)
        return {};
    // Values up to 32 are error codes; most are Win32 codes as well.
    const DWORD code = GetLastError() ? GetLastError() : static_cast<DWORD>(result);
    return win::systemMessage(code);
}

}  // namespace platform
