/*
 * Converts text between UTF-8 and UTF-16 with the Win32 calls, and turns system error codes into
 * UTF-8 messages. Each conversion makes two passes, one to measure and one to fill a string of
 * that size, and gives nothing when either fails. The error text arrives as UTF-16 and goes
 * through the same conversion, with a numbered message to fall back on.
 */
#include "win_text.h"

#include <windows.h>

#include <climits>

namespace platform::win {

std::optional<std::wstring> toWide(std::string_view utf8) {
    // The Win32 call treats a length of zero as an error, so empty input is answered here and
    // stays distinct from a failure.
    if (utf8.empty())
        return std::wstring();
    // Win32 takes the length as an int, where -1 would mean null-terminated input; larger sizes
    // must not reach the cast.
    if (utf8.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    const int inLength = static_cast<int>(utf8.size());
    const int units =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), inLength, nullptr, 0);
    if (units <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), inLength, wide.data(),
                            units) != units)
        return std::nullopt;
    return wide;
}

std::optional<std::string> toUtf8(std::wstring_view wide) {
    if (wide.empty())
        return std::string();
    if (wide.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    const int inLength = static_cast<int>(wide.size());
    const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), inLength,
                                          nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return std::nullopt;
    // No terminator is counted, since the length was given explicitly: "€" is one unit and three
    // bytes.
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), inLength, utf8.data(),
                            bytes, nullptr, nullptr) != bytes)
        return std::nullopt;
    return utf8;
}

std::string systemMessage(unsigned long code) {
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the "buffer" argument receives a pointer to the text.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (length > 0 && buffer)
        text.assign(buffer, length);
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    std::optional<std::string> utf8 = toUtf8(text);
    // Also reached when the system has no text for the code, as `text` is then empty: code 5 would
    // give "error de Windows 5".
    if (!utf8 || utf8->empty())
        return "error de Windows " + std::to_string(code);
    return *utf8;
}

}  // namespace platform::win
