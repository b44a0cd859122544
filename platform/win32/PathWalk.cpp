/*
 * Walks down a path one folder at a time, opening each and keeping its handle before going on to
 * the next, so the part already walked stays fixed. An early return leaves the folders held so far
 * in the result.
 */
#include "platform/win32/PathWalk.h"

#include "platform/win32/Win32File.h"

namespace kov {

HeldPath WalkHeld(const std::wstring& root, const std::vector<std::wstring>& components) {
    HeldPath path;
    path.host = root;
    path.isRoot = components.empty();
    // Stops before the last name: for "a", "b", "c" it holds "a" and "a\b" and returns the host
    // path of "a\b\c". Writing i + 1 keeps an empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        path.host += components[i];
        UniqueHandle folder(::CreateFileW(path.host.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        FileIdentity identity;
        if (!folder.IsOpen() || !IdentityOf(folder.Get(), identity)) {
            // Not opened: still a link when the entry itself is one.
            const bool denied = ::GetLastError() == ERROR_ACCESS_DENIED;
            // The refusal was noted first because IdentityAt makes calls of its own that may
            // replace the last error.
            path.reach = IdentityAt(path.host, identity) && (identity.attributes & FILE_ATTRIBUTE_REPARSE_POINT)
                             ? Reach::Link
                         : denied ? Reach::NoPermission
                                  : Reach::Missing;
            return path;
        }
        if (identity.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            path.reach = Reach::Link;
            return path;
        }
        if (!(identity.attributes & FILE_ATTRIBUTE_DIRECTORY)) return path;
        path.folders.push_back(std::move(folder));
        path.host += L'\\';
    }
    if (!components.empty()) path.host += components.back();
    path.reach = Reach::Reached;
    return path;
}

}  // namespace kov
