#pragma once

#include <string>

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

}  // namespace kov
