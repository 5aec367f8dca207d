#include "lock_holder.h"

#include "win_text.h"

#include <windows.h>

namespace platform {

bool lockFileIsHeld(const std::string& path) {
    const std::optional<std::wstring> wide = win::toWide(path);
    if (!wide)
        return false;
    // QLockFile keeps its file open with read sharing only: asking for delete access then fails
    // with a sharing violation, and only then.
    HANDLE file = CreateFileW(wide->c_str(), DELETE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return false;
}

}  // namespace platform
