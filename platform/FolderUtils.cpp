#include "platform/FolderUtils.h"

namespace kov {

bool FolderExists(Platform& platform, const std::string& path) {
    const auto status = platform.Status(path);
    return status && status->isFolder;
}

bool IsLink(Platform& platform, const std::string& path) {
    const auto status = platform.Status(path);
    return status && status->isLink;
}

bool IsOwnFolder(Platform& platform, const std::string& path) {
    const auto status = platform.Status(path);
    return status && status->isFolder && !status->ownedByOther;
}

bool CreateFolder(Platform& platform, const std::string& path) {
    if (FolderExists(platform, path)) return true;
    return platform.CreateFolder(path);
}

bool EmptyFolder(Platform& platform, const std::string& path) {
    if (!FolderExists(platform, path)) return false;
    for (const FindEntry& entry : platform.Find(path + "\\*.*"))
        if (!IsDotName(entry.name) && (entry.isLink || !entry.isFolder)) platform.DeleteFile(path + "\\" + entry.name);
    return true;
}

}  // namespace kov
