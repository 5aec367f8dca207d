// The Windows side of the single-instance lock and hand-over, against the real system calls
// (under Wine in the cross build).

#include "hand_over_place.h"
#include "lock_holder.h"
#include "process_end.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// Sets up real Windows objects (a lock file, a child process, a named pipe) and asks the platform
// functions about them, so each answer is checked against a state the test itself made. File and
// pipe names are built from the process id and the tick count, which keeps runs from meeting each
// other's leftovers. Paths stay UTF-16 for the system calls and become UTF-8 where a platform
// function takes a narrow string.
std::wstring uniqueName(const wchar_t* prefix) {
    return prefix + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
}

std::string narrow(const std::wstring& wide) {
    // A length of -1 makes the count include the terminating null, so the buffer is filled whole
    // and then cut by one: for "abc" the size is 4 and 3 bytes remain.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, text.data(), size, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(size - 1));
    return text;
}

// QLockFile's way of holding its file: open, sharing reads only.
TEST(HandOverWin, ALockFileIsHeldOnlyWhileItsHolderKeepsItOpen) {
    wchar_t folder[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
    const std::wstring path = folder + uniqueName(L"chispin-lock-");
    HANDLE holder = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_TRUE(platform::lockFileIsHeld(narrow(path)));
    CloseHandle(holder);
    EXPECT_FALSE(platform::lockFileIsHeld(narrow(path))) << "left behind";
    // A read-only file refuses to be opened for writing even when nobody holds it, and that
    // refusal must not be taken for a holder.
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(platform::lockFileIsHeld(narrow(path))) << "left behind, read-only";
    // DeleteFileW fails on a read-only file, so the attribute goes first.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    EXPECT_FALSE(platform::lockFileIsHeld(narrow(path))) << "none";
}

TEST(HandOverWin, WaitsForAProcessToEnd) {
    EXPECT_FALSE(platform::waitForProcessEnd(GetCurrentProcessId(), 0)) << "this one runs";
    // CreateProcessW may write into the command line, so it needs a modifiable buffer, not a
    // literal.
    std::wstring command = L"cmd.exe /c exit 0";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                               nullptr, nullptr, &startup, &process))
        << GetLastError();
    CloseHandle(process.hThread);
    // The process handle stays open across the wait, so the id cannot be reused even if the child
    // has already ended.
    EXPECT_TRUE(platform::waitForProcessEnd(process.dwProcessId, 60000));
    CloseHandle(process.hProcess);
}

TEST(HandOverWin, BothEndsOfThisUsersPipeAreThisUser) {
    const std::wstring name = L"\\\\.\\pipe\\" + uniqueName(L"chispin-test-");
    HANDLE server = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 0, 0, 0,
                                     nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE) << GetLastError();
    HANDLE client = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(client, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_TRUE(platform::peerIsThisUser(reinterpret_cast<std::intptr_t>(server)));
    EXPECT_TRUE(platform::peerIsThisUser(reinterpret_cast<std::intptr_t>(client)));
    EXPECT_FALSE(platform::peerIsThisUser(reinterpret_cast<std::intptr_t>(GetCurrentProcess())))
        << "not a pipe";
    CloseHandle(client);
    CloseHandle(server);
}

}  // namespace
