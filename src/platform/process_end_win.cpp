/*
 * Opens the process with no right but to wait on it; one that exists but cannot be opened counts
 * as running, without any wait.
 */
#include "process_end.h"

#include <windows.h>

namespace platform {

bool waitForProcessEnd(long long pid, int timeoutMs) {
    if (pid <= 0)
        return true;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    const DWORD waited = WaitForSingleObject(process, static_cast<DWORD>(timeoutMs));
    CloseHandle(process);
    return waited == WAIT_OBJECT_0;
}

}  // namespace platform
