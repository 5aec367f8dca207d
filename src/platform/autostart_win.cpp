/*
 * Turns start at logon on and off through one string value in the current user's registry. The
 * object holds just the name and path, so each call goes back to the registry and sees changes
 * made elsewhere. The calls that write refuse a name or path that is empty or fails to convert to
 * UTF-16 before they open the key.
 */
#include "autostart.h"

#include "win_text.h"

#include <windows.h>

namespace platform {

namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

}  // namespace

Autostart::Autostart(std::string appName, std::string executablePath)
    : m_appName(std::move(appName)), m_executablePath(std::move(executablePath)) {}

bool Autostart::isEnabled() const {
    const std::optional<std::wstring> name = win::toWide(m_appName);
    if (!name)
        return false;
    // With no type or data buffer passed, this tests only that the value exists; its data is not
    // compared with m_executablePath.
    return RegGetValueW(HKEY_CURRENT_USER, kRunKey, name->c_str(), RRF_RT_ANY, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

std::string Autostart::enable() {
    const std::optional<std::wstring> name = win::toWide(m_appName);
    if (!name || name->empty())
        return "nombre de inicio automático no válido";
    const std::optional<std::wstring> path = win::toWide(m_executablePath);
    if (!path || path->empty())
        return "ruta del programa no válida";
    // The quotes keep a path with spaces together as one program. C:\a.exe has 8 characters, 10
    // once quoted and 11 with the null, so 22 bytes are stored.
    const std::wstring command = L"\"" + *path + L"\"";

    HKEY key = nullptr;
    LSTATUS status =
        RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return win::systemMessage(static_cast<unsigned long>(status));
    // REG_SZ data: UTF-16 with its terminating null, counted in bytes.
    const auto bytes = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
    status = RegSetValueExW(key, name->c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(command.c_str()), bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return win::systemMessage(static_cast<unsigned long>(status));
    return {};
}

std::string Autostart::disable() {
    const std::optional<std::wstring> name = win::toWide(m_appName);
    if (!name || name->empty())
        return "nombre de inicio automático no válido";
    HKEY key = nullptr;
    // Opened, not created: without the key there is no value to delete, which counts as success.
    LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key);
    if (status == ERROR_FILE_NOT_FOUND)
        return {};
    if (status != ERROR_SUCCESS)
        return win::systemMessage(static_cast<unsigned long>(status));
    status = RegDeleteValueW(key, name->c_str());
    RegCloseKey(key);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        return win::systemMessage(static_cast<unsigned long>(status));
    return {};
}

}  // namespace platform
