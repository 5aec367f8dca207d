#include "autostart.h"

#include "win_text.h"

#include <windows.h>

namespace platform {

namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Where Task Manager's and Settings' "Startup apps" keep a Run value the user switched off: a
// binary value of the same name whose first byte is odd while it is off (3, with the time it was
// switched off after it), even while it is on.
constexpr const wchar_t* kApprovedKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

bool switchedOff(const std::wstring& name) {
    BYTE data[16] = {};
    DWORD bytes = sizeof(data);
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kApprovedKey, name.c_str(),
                                        RRF_RT_REG_BINARY, nullptr, data, &bytes);
    // A longer value than Windows writes still has its state in the first byte.
    return (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) && bytes > 0 && (data[0] & 1);
}

// Removes a value of the user's registry; one that is not there is no failure.
std::string deleteValue(const wchar_t* keyPath, const std::wstring& name) {
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_SET_VALUE, &key);
    if (status == ERROR_FILE_NOT_FOUND)
        return {};
    if (status != ERROR_SUCCESS)
        return win::systemMessage(static_cast<unsigned long>(status));
    status = RegDeleteValueW(key, name.c_str());
    RegCloseKey(key);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        return win::systemMessage(static_cast<unsigned long>(status));
    return {};
}

// Clears the user's switch: what the program's own tick box says holds from then on.
std::string clearSwitch(const std::wstring& name) {
    return deleteValue(kApprovedKey, name);
}

}  // namespace

Autostart::Autostart(std::string appName, std::string executablePath)
    : m_appName(std::move(appName)), m_executablePath(std::move(executablePath)) {}

bool Autostart::isEnabled() const {
    const std::optional<std::wstring> name = win::toWide(m_appName);
    if (!name)
        return false;
    return RegGetValueW(HKEY_CURRENT_USER, kRunKey, name->c_str(), RRF_RT_ANY, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS &&
           !switchedOff(*name);
}

std::string Autostart::enable() {
    const std::optional<std::wstring> name = win::toWide(m_appName);
    if (!name || name->empty())
        return "nombre de inicio automático no válido";
    const std::optional<std::wstring> path = win::toWide(m_executablePath);
    if (!path || path->empty())
        return "ruta del programa no válida";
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
    return clearSwitch(*name);
}

std::string Autostart::disable() {
    const std::optional<std::wstring> name = win::toWide(m_appName);
    if (!name || name->empty())
        return "nombre de inicio automático no válido";
    if (std::string failure = deleteValue(kRunKey, *name); !failure.empty())
        return failure;
    // No switch is left behind for a registration that is gone.
    return clearSwitch(*name);
}

}  // namespace platform
