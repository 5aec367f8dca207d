/*
 * Takes the given name unchanged as the address, and compares the user SIDs of the processes at
 * the two ends of a connected pipe. Nothing is made or checked before connecting, so
 * peerIsThisUser() is what tells whose process answers.
 */
#include "hand_over_place.h"

#include <windows.h>

#include <vector>

namespace platform {

namespace {

// The user a process runs as, as its token says; empty when it cannot be read.
std::vector<BYTE> tokenUser(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    // Without a buffer this call fails and only reports the size needed.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    // The SID that TOKEN_USER points to lies in this same buffer, so the bytes must outlive its
    // use.
    std::vector<BYTE> user(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size))
        user.clear();
    CloseHandle(token);
    return user;
}

bool sameUser(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    // Two unreadable users are both empty and must not count as equal.
    return !a.empty() && !b.empty() &&
           EqualSid(reinterpret_cast<const TOKEN_USER*>(a.data())->User.Sid,
                    reinterpret_cast<const TOKEN_USER*>(b.data())->User.Sid);
}

}  // namespace

HandOverPlace handOverPlace(const std::string&, const std::string& name, bool) {
    return {name, {}};
}

bool peerIsThisUser(std::intptr_t descriptor) {
    HANDLE pipe = reinterpret_cast<HANDLE>(descriptor);
    DWORD flags = 0;
    if (!GetNamedPipeInfo(pipe, &flags, nullptr, nullptr, nullptr))
        return false;
    ULONG pid = 0;
    // The server end asks for the client's process, the client end for the server's.
    const BOOL known = (flags & PIPE_SERVER_END) != 0 ? GetNamedPipeClientProcessId(pipe, &pid)
                                                      : GetNamedPipeServerProcessId(pipe, &pid);
    if (!known)
        return false;
    HANDLE peer = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!peer)
        return false;  // another user's process, or gone
    const bool same = sameUser(tokenUser(peer), tokenUser(GetCurrentProcess()));
    CloseHandle(peer);
    return same;
}

}  // namespace platform
