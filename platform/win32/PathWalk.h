#pragma once

#include <string>
#include <vector>

#include "platform/win32/UniqueHandle.h"

namespace kov {

// How far a walk from a drive's root got.
enum class Reach { Reached, Missing, Link, NoPermission };

// The host path of a drive path's last component, with every folder on the
// way held open (share mode without delete), so that none of them can be
// renamed, removed or swapped for a link or junction while the caller works
// at the end of the path.
struct HeldPath {
    Reach reach = Reach::Missing;
    std::vector<UniqueHandle> folders;
    std::wstring host;
    bool isRoot = false;  // the path names the drive's root itself
};

// Opens each folder on the way from root (a host folder ending in '\'),
// never following a reparse point: one on the way stops the walk with
// Reach::Link, one the running user may not list with Reach::NoPermission.
// components are the path's names after its root; the last is
// not opened.
HeldPath WalkHeld(const std::wstring& root, const std::vector<std::wstring>& components);

}  // namespace kov
