// Autostart registration round trips against the real store: an XDG autostart entry in a temporary
// XDG_CONFIG_HOME on Linux, the HKCU Run key under Wine.

#include "autostart.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#endif

namespace {

struct Case {
    const char* name;
    std::string executable;
    std::string storedCommand;  // the Exec value (Linux) or the Run value's data (Windows)
};

#ifdef _WIN32

const Case kCases[] = {
    {"plain", "C:\\chispin\\chispin.exe", "\"C:\\chispin\\chispin.exe\""},
    {"spaces-and-accents", "C:\\Program Files\\Chisp\xC3\xADn\\chispin.exe",
     "\"C:\\Program Files\\Chisp\xC3\xADn\\chispin.exe\""},
};

// A value name with an accent, so the name's UTF-16 conversion is exercised too.
std::string appNameFor(const char* caseName) {
    return std::string("Chisp\xC3\xADn-test-") + caseName;
}

std::wstring wide(const std::string& utf8) {
    std::wstring text(static_cast<std::size_t>(MultiByteToWideChar(
                          CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                        static_cast<int>(text.size()));
    return text;
}

std::string utf8(const std::wstring& text) {
    std::string bytes(
        static_cast<std::size_t>(WideCharToMultiByte(
            CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        static_cast<int>(bytes.size()), nullptr, nullptr);
    return bytes;
}

// The data of the Run value, which must be a REG_SZ.
std::optional<std::string> storedCommand(const std::string& appName) {
    const wchar_t* runKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    const std::wstring name = wide(appName);
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, runKey, name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type,
                     nullptr, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    std::wstring data(bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, runKey, name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, nullptr,
                     data.data(), &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    data.resize(bytes / sizeof(wchar_t));
    while (!data.empty() && data.back() == L'\0')
        data.pop_back();
    return utf8(data);
}

class AutostartEntryTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const Case& c : kCases)
            platform::Autostart(appNameFor(c.name), c.executable).disable();
    }
};

#else

// Exec values in the Desktop Entry format: the path in double quotes, '"', '`', '$' and '\' escaped
// with a backslash, '%' doubled, and the backslashes escaped once more as a string value.
const Case kCases[] = {
    {"plain", "/usr/bin/chispin", "\"/usr/bin/chispin\""},
    {"spaces-and-accents", "/opt/Mi Chisp\xC3\xADn/chispin", "\"/opt/Mi Chisp\xC3\xADn/chispin\""},
    {"reserved-characters", "/tmp/a\"b$c`d\\e%f'g;h",
     "\"/tmp/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f'g;h\""},
};

std::string appNameFor(const char*) {
    return "Chisp\xC3\xADn";
}

std::filesystem::path entryFile() {
    return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "autostart" / "chispin.desktop";
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The raw Exec value of the entry.
std::optional<std::string> storedCommand(const std::string&) {
    if (!std::filesystem::exists(entryFile()))
        return std::nullopt;
    std::istringstream lines(readFile(entryFile()));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Exec=", 0) == 0)
            return line.substr(5);
    }
    return std::string();
}

// Each test gets its own XDG_CONFIG_HOME.
class AutostartEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/chispin-autostart-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
};

#endif

TEST_F(AutostartEntryTest, RoundTrip) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        platform::Autostart autostart(appNameFor(c.name), c.executable);
        ASSERT_EQ(autostart.disable(), "");
        EXPECT_FALSE(autostart.isEnabled());

        EXPECT_EQ(autostart.enable(), "");
        EXPECT_TRUE(autostart.isEnabled());
        EXPECT_EQ(storedCommand(appNameFor(c.name)), c.storedCommand);
        EXPECT_EQ(autostart.enable(), "");  // again: still one registration
        EXPECT_TRUE(autostart.isEnabled());

        EXPECT_EQ(autostart.disable(), "");
        EXPECT_FALSE(autostart.isEnabled());
        EXPECT_EQ(storedCommand(appNameFor(c.name)), std::nullopt);
        EXPECT_EQ(autostart.disable(), "");  // a missing registration is no error
    }
}

#ifndef _WIN32

// What a desktop does with the Exec value (GLib: unescape the string, expand field codes, split
// like a shell) gives back exactly the executable path.
TEST_F(AutostartEntryTest, DesktopParsesExecBackToThePath) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        platform::Autostart autostart(appNameFor(c.name), c.executable);
        ASSERT_EQ(autostart.enable(), "");

        GKeyFile* file = g_key_file_new();
        ASSERT_TRUE(g_key_file_load_from_file(file, entryFile().c_str(), G_KEY_FILE_NONE, nullptr));
        gchar* type = g_key_file_get_string(file, "Desktop Entry", "Type", nullptr);
        gchar* name = g_key_file_get_string(file, "Desktop Entry", "Name", nullptr);
        gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
        EXPECT_STREQ(type, "Application");
        EXPECT_STREQ(name, "Chisp\xC3\xADn");
        EXPECT_TRUE(
            g_key_file_get_boolean(file, "Desktop Entry", "X-GNOME-Autostart-enabled", nullptr));
        ASSERT_NE(exec, nullptr);

        std::string expanded;
        for (const char* p = exec; *p; ++p) {
            if (p[0] == '%' && p[1] == '%')
                ++p;  // "%%" is a literal '%'
            expanded += *p;
        }
        gint argc = 0;
        gchar** argv = nullptr;
        EXPECT_TRUE(g_shell_parse_argv(expanded.c_str(), &argc, &argv, nullptr)) << expanded;
        ASSERT_EQ(argc, 1);
        EXPECT_EQ(std::string(argv[0]), c.executable);

        g_strfreev(argv);
        g_free(exec);
        g_free(name);
        g_free(type);
        g_key_file_free(file);
    }
}

// The file name comes from the app name: accents dropped, lower-case ASCII letters and digits,
// other runs as one '-'.
TEST_F(AutostartEntryTest, FileNameDerivedFromTheAppName) {
    const struct {
        const char* appName;
        const char* fileName;
    } cases[] = {
        {"Chisp\xC3\xADn", "chispin.desktop"},
        {"Mi  Compa\xC3\xB1"
         "ero 2!",
         "mi-companero-2.desktop"},
        {"\xD0\x96\xD0\x96", "app.desktop"},  // nothing ASCII left
    };
    const std::filesystem::path folder = std::getenv("XDG_CONFIG_HOME");
    for (const auto& c : cases) {
        platform::Autostart autostart(c.appName, "/usr/bin/chispin");
        ASSERT_EQ(autostart.enable(), "");
        EXPECT_TRUE(std::filesystem::exists(folder / "autostart" / c.fileName)) << c.fileName;
        EXPECT_EQ(autostart.disable(), "");
        EXPECT_FALSE(std::filesystem::exists(folder / "autostart" / c.fileName)) << c.fileName;
    }
}

TEST_F(AutostartEntryTest, WithoutXdgConfigHomeTheEntryGoesToDotConfig) {
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", (m_folder / "home").c_str(), 1);
    platform::Autostart autostart("Chisp\xC3\xADn", "/usr/bin/chispin");
    ASSERT_EQ(autostart.enable(), "");
    EXPECT_TRUE(
        std::filesystem::exists(m_folder / "home" / ".config" / "autostart" / "chispin.desktop"));
    EXPECT_EQ(autostart.disable(), "");
}

// An entry switched off by the desktop's settings counts as disabled.
TEST_F(AutostartEntryTest, SwitchedOffEntriesAreNotEnabled) {
    const char* switches[] = {"Hidden=true", "X-GNOME-Autostart-enabled=false"};
    platform::Autostart autostart("Chisp\xC3\xADn", "/usr/bin/chispin");
    for (const char* line : switches) {
        ASSERT_EQ(autostart.enable(), "");
        std::ofstream(entryFile(), std::ios::app) << line << "\n";
        EXPECT_FALSE(autostart.isEnabled()) << line;
    }
}

#endif

#ifdef _WIN32

// Task Manager's and Settings' switch for a Run value: 12 bytes, the state first (2 on, 3 off),
// then the time it was switched off.
void setStartupSwitch(const std::string& appName, BYTE state) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER,
                              L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                              L"StartupApproved\\Run",
                              0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const BYTE data[12] = {state, 0, 0, 0, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x01};
    EXPECT_EQ(RegSetValueExW(key, wide(appName).c_str(), 0, REG_BINARY, data, sizeof(data)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

bool hasStartupSwitch(const std::string& appName) {
    return RegGetValueW(HKEY_CURRENT_USER,
                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                        L"StartupApproved\\Run",
                        wide(appName).c_str(), RRF_RT_ANY, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

// Switched off in Task Manager, the Run value stays but Windows does not start the program: the
// tick box must not show it on, and ticking it (or unticking it) clears the switch.
TEST_F(AutostartEntryTest, ARunValueSwitchedOffInTaskManagerIsNotEnabledUntilEnabledAgain) {
    const std::string name = appNameFor(kCases[0].name);
    platform::Autostart autostart(name, kCases[0].executable);
    ASSERT_EQ(autostart.enable(), "");

    setStartupSwitch(name, 0x02);
    EXPECT_TRUE(autostart.isEnabled()) << "switched on";
    setStartupSwitch(name, 0x03);
    EXPECT_FALSE(autostart.isEnabled()) << "switched off";
    EXPECT_TRUE(storedCommand(name).has_value());

    ASSERT_EQ(autostart.enable(), "");
    EXPECT_FALSE(hasStartupSwitch(name));
    EXPECT_TRUE(autostart.isEnabled());

    setStartupSwitch(name, 0x03);
    ASSERT_EQ(autostart.disable(), "");
    EXPECT_FALSE(hasStartupSwitch(name));
    EXPECT_FALSE(autostart.isEnabled());
}

#endif

}  // namespace
