#pragma once

#include <string>

namespace platform {

// Whether a live process holds the lock file at `path` (UTF-8) the way Qt's QLockFile does while
// it is locked: on Linux an flock on the file, on Windows an open handle that refuses deletion.
// Anything that cannot be checked (no file, a symbolic link, a folder, no permission to open it)
// is reported free: only a holder that can be seen counts.
bool lockFileIsHeld(const std::string& path);

}  // namespace platform
