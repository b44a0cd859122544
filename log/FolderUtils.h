#pragma once

#include <string>

#include "platform/Platform.h"

namespace kov {

bool FolderExists(Platform& platform, const std::string& path);
// Creates the folder (one level) unless it exists; false when it cannot.
bool CreateFolder(Platform& platform, const std::string& path);
// Deletes every file directly in the folder; sub-folders and files that
// cannot be deleted (read-only, held open) stay. False when there is no folder.
bool EmptyFolder(Platform& platform, const std::string& path);

}  // namespace kov
