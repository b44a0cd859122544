/*
 * Answers questions about folders from fresh Status and Find calls on the platform, keeping no
 * state between calls. An entry without a status counts as no folder and no link.
 */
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

// Results of the single deletions are dropped, so true means only that the folder was there, not
// that it is empty now.
bool EmptyFolder(Platform& platform, const std::string& path) {
    if (!FolderExists(platform, path)) return false;
    // A link is deleted even when it also counts as a folder; real sub-folders are passed over.
    for (const FindEntry& entry : platform.Find(path + "\\*.*"))
        if (!IsDotName(entry.name) && (entry.isLink || !entry.isFolder)) platform.DeleteFile(path + "\\" + entry.name);
    return true;
}

std::optional<AmbiguousFolder> FindAmbiguousFolder(Platform& platform, const std::string& path) {
    // The search starts after the two characters of the drive, so c:\a\b looks up c:\a, then
    // c:\a\b.
    const auto firstName = path.find_first_not_of("\\/", 2);
    std::string prefix = path.substr(0, 2);
    std::size_t start = firstName;
    while (start != std::string::npos && start < path.size()) {
        const auto end = path.find_first_of("\\/", start);
        const std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string folder = prefix + "\\" + name;
        std::vector<std::string> names;
        for (const FindEntry& entry : platform.Find(folder))
            if (!IsDotName(entry.name)) names.push_back(entry.name);
        if (names.size() > 1) return AmbiguousFolder{folder, names};
        // With no entry of this name, nothing deeper can be ambiguous.
        if (names.empty()) return std::nullopt;
        prefix = folder;
        // A trailing separator leaves no further name and ends the loop.
        start = end == std::string::npos ? end : path.find_first_not_of("\\/", end);
    }
    return std::nullopt;
}

}  // namespace kov
