#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Where a running copy listens for later starts: somewhere only its user can create it, so that
// no other user can take the name first or talk to the copy.
struct HandOverPlace {
    // What the local server listens at and the local socket connects to (UTF-8).
    std::string address;
    // Empty when the place is fit to use; else why not, for the log.
    std::string problem;
};

// `lockPath` is the program's lock file; `name` is unique to that lock (the application, the user
// and the lock's folder) and names the place where it cannot lie beside the lock. With `create`,
// the place is made when missing (the copy that listens); without, it is only checked (a start
// that hands over).
//
// Linux: a socket in a folder of the user's own with mode 0700, beside the lock when the path fits
// a socket address, else under $XDG_RUNTIME_DIR (or the temporary folder); a folder that is a
// link, belongs to someone else or is open to others is refused. Windows: a named pipe called
// `name`, which the listener creates with an access list naming only its user.
HandOverPlace handOverPlace(const std::string& lockPath, const std::string& name, bool create);

// Whether the process at the other end of a connected hand-over channel runs as this process's
// user. `descriptor` is the local socket's descriptor: a socket on Linux, a pipe's handle on
// Windows, either end. Where another user made a Windows pipe of that name first, the pipe is
// theirs, and so may be the end that answers.
bool peerIsThisUser(std::intptr_t descriptor);

}  // namespace platform
