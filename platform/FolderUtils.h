#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace kov {

bool FolderExists(Platform& platform, const std::string& path);
// The path is a link, or a folder on its way is: nothing there is touched.
bool IsLink(Platform& platform, const std::string& path);
// A real folder of the user the program runs as, reached through no link:
// one the program may fill with card data and empty (the scratch folder).
bool IsOwnFolder(Platform& platform, const std::string& path);
// Creates the folder (one level) unless it exists; false when it cannot.
bool CreateFolder(Platform& platform, const std::string& path);
// Deletes every file and link directly in the folder (a link itself, never
// what it leads to); sub-folders and files that cannot be deleted
// (read-only, held open) stay. False when there is no folder.
bool EmptyFolder(Platform& platform, const std::string& path);

// A folder on the way to a path, or the path's own folder, whose name is that
// of more than one entry ignoring case (BDrive and bdrive, which a
// case-sensitive file system allows): the path names none of them for sure.
struct AmbiguousFolder {
    std::string path;                // the path as written, up to that name
    std::vector<std::string> names;  // the entries as found, in name order
};
// The first such folder from the drive's root down; the path holds no
// wildcard.
std::optional<AmbiguousFolder> FindAmbiguousFolder(Platform& platform, const std::string& path);

}  // namespace kov
