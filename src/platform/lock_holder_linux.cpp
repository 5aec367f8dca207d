#include "lock_holder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool lockFileIsHeld(const std::string& path) {
    // Read-only and non-blocking: a read-only lock file or a FIFO put in its place are checked
    // too, and no open waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // drops the flock taken for the check, if it was taken
    return held;
}

}  // namespace platform
