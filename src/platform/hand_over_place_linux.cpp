/*
 * Picks a folder for the hand-over socket by path length, makes it when asked, and checks its
 * type, owner and mode. The checks run whether or not the folder was just made, so one that was
 * there before meets the same tests. The address is filled in either way, so a caller must read
 * `problem` first.
 */
#include "hand_over_place.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// One byte is kept for the closing null: 108 - 1 = 107 on Linux, which leaves the folder at most
// 98 bytes.
constexpr std::size_t kAddressMax = sizeof(sockaddr_un::sun_path) - 1;
// Qt binds in a temporary folder inside ("/XXXXXX/s") and renames the socket to "/socket".
constexpr std::size_t kRoomInside = 9;
constexpr const char* kSocketName = "/socket";

std::string folderFor(const std::string& lockPath, const std::string& name) {
    std::string beside = lockPath;
    if (const std::string suffix = ".lock"; beside.ends_with(suffix))
        beside.resize(beside.size() - suffix.size());
    beside += ".handover";
    if (beside.size() + kRoomInside <= kAddressMax)
        return beside;
    const char* base = std::getenv("XDG_RUNTIME_DIR");
    if (!base || base[0] != '/')
        base = std::getenv("TMPDIR");
    if (!base || base[0] != '/')
        base = "/tmp";
    return std::string(base) + '/' + name;
}

std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

HandOverPlace handOverPlace(const std::string& lockPath, const std::string& name, bool create) {
    const std::string folder = folderFor(lockPath, name);
    HandOverPlace place{folder + kSocketName, {}};
    if (folder.size() + kRoomInside > kAddressMax) {
        place.problem = "no folder with a path short enough for a socket";
        return place;
    }
    if (create && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        place.problem = systemError("cannot make the folder");
        return place;
    }
    struct stat info {};
    // lstat does not follow a link, so a link fails the folder test. The owner is tested before
    // the mode, so chmod is tried only on the user's own folder. For mode 0755, 0755 & 077 is 055:
    // the listening copy tightens the folder to 0700, while a start that hands over refuses it.
    if (::lstat(folder.c_str(), &info) != 0)
        place.problem = systemError("cannot read the folder");
    else if (!S_ISDIR(info.st_mode))
        place.problem = "it is not a folder";
    else if (info.st_uid != ::geteuid())
        place.problem = "the folder belongs to another user";
    else if ((info.st_mode & 077) != 0 && !(create && ::chmod(folder.c_str(), 0700) == 0))
        place.problem = "the folder is open to other users";
    return place;
}

bool peerIsThisUser(std::intptr_t descriptor) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    // The kernel supplies these credentials, not the peer; a failed query counts as another user.
    return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

}  // namespace platform
