#include "platform/posix/FolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kov {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string NameIn(int folderFd, const std::string& name, FolderNames& names) {
    struct stat st {};
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return name;
    return names.MatchIgnoringCase(folderFd, name).value_or(name);
}

Reach WhyNotOpened(int folderFd, const std::string& name) {
    return IsLinkAt(folderFd, name) ? Reach::Link : Reach::Missing;
}

}  // namespace

bool IsLinkAt(int folderFd, const std::string& name) {
    struct stat st {};
    return ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

Location Locate(int rootFd, const std::vector<std::string>& components, FolderNames& names) {
    Location location;
    UniqueFd folder(::fcntl(rootFd, F_DUPFD_CLOEXEC, 0));
    if (!folder.IsOpen()) return location;
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        const std::string name = NameIn(folder.Get(), components[i], names);
        UniqueFd next(::openat(folder.Get(), name.c_str(), kFolderFlags));
        if (!next.IsOpen()) {
            location.reach = WhyNotOpened(folder.Get(), name);
            return location;
        }
        folder = std::move(next);
    }
    if (!components.empty()) location.name = NameIn(folder.Get(), components.back(), names);
    location.folder = std::move(folder);
    location.reach = Reach::Reached;
    return location;
}

UniqueFd OpenFolder(int rootFd, const std::vector<std::string>& components, FolderNames& names, Reach& reach) {
    Location location = Locate(rootFd, components, names);
    reach = location.reach;
    if (reach != Reach::Reached || location.name.empty()) return std::move(location.folder);
    UniqueFd folder(::openat(location.folder.Get(), location.name.c_str(), kFolderFlags));
    if (!folder.IsOpen()) reach = WhyNotOpened(location.folder.Get(), location.name);
    return folder;
}

void ForEachEntry(int folderFd, const std::function<void(std::string_view name, unsigned char type)>& visit) {
    // A description of its own, so the listing moves no position that the
    // folder's descriptor shares.
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) visit(entry->d_name, entry->d_type);
    ::closedir(dir);
}

std::vector<FolderEntry> ListFolder(int folderFd) {
    std::vector<FolderEntry> entries;
    ForEachEntry(folderFd, [&](std::string_view name, unsigned char type) { entries.push_back({std::string(name), type}); });
    return entries;
}

}  // namespace kov
