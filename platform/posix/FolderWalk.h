#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/FolderNames.h"
#include "platform/posix/UniqueFd.h"

namespace kov {

// How far a walk from a drive's root folder got.
enum class Reach { Reached, Missing, Link };

// The last component of a drive path and the opened folder that holds it.
struct Location {
    Reach reach = Reach::Missing;
    UniqueFd folder;
    std::string name;  // as it exists, in any case, else as written; empty for the root
};

// Opens each folder on the way from the drive's root folder relative to the
// one before, never following a link (a link on the way stops the walk with
// Reach::Link). Each name is looked up in the opened folder ignoring case:
// the exact name first, else the first case-insensitive match in name order;
// a name that does not exist is kept as written.
// Names in another case are looked for through names.
Location Locate(int rootFd, const std::vector<std::string>& components, FolderNames& names);

// The folder the whole path names, opened the same way; an empty descriptor
// when the walk did not reach it.
UniqueFd OpenFolder(int rootFd, const std::vector<std::string>& components, FolderNames& names, Reach& reach);

// Whether the entry name in the folder is a symbolic link.
bool IsLinkAt(int folderFd, const std::string& name);

struct FolderEntry {
    std::string name;
    unsigned char type;  // a dirent d_type
};

// The entries of an opened folder, "." and ".." included, in the order the
// file system returns them.
std::vector<FolderEntry> ListFolder(int folderFd);
// The same, each name and type handed to visit as it is read.
void ForEachEntry(int folderFd, const std::function<void(std::string_view name, unsigned char type)>& visit);

}  // namespace kov
