/*
 * Checks, creates and empties folders through the platform alone, holding no state.
 */
#include "log/FolderUtils.h"

namespace kov {

bool FolderExists(Platform& platform, const std::string& path) {
    const auto status = platform.Status(path);
    return status && status->isFolder;
}

bool CreateFolder(Platform& platform, const std::string& path) {
    // A folder that is already there counts as success.
    if (FolderExists(platform, path)) return true;
    return platform.CreateFolder(path);
}

bool EmptyFolder(Platform& platform, const std::string& path) {
    if (!FolderExists(platform, path)) return false;
    // The result of each deletion is ignored, so a file that stays does not stop the rest.
    for (const std::string& name : FileNames(platform.Find(path + "\\*.*"))) platform.DeleteFile(path + "\\" + name);
    return true;
}

}  // namespace kov
