/*
 * WalkTo does the work behind Locate and OpenFolder: it climbs with StepUp from the folder kept to
 * where the two paths part, then opens downwards name by name. folder_ is the folder that the last
 * entry of levels_ describes, or the root when levels_ is empty, so the two must change together.
 * Callers get duplicates of folder_, which they may close freely. A mismatch met while climbing
 * costs a restart at the root, while a failed open on the way down ends the walk and leaves the
 * part reached for the next one.
 */
#include "platform/posix/FolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kov {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string NameIn(int folderFd, const std::string& name, FolderNames& names) {
    struct stat st {};
    // The entry itself is looked at, not what it leads to, so a dangling link counts as an
    // existing name.
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return name;
    return names.MatchIgnoringCase(folderFd, name).value_or(name);
}

// err is the failed open's errno.
Reach WhyNotOpened(int folderFd, const std::string& name, int err) {
    // The errno of an open with O_DIRECTORY and O_NOFOLLOW need not tell a link from a plain file,
    // so the entry is looked at again.
    if (IsLinkAt(folderFd, name)) return Reach::Link;
    return err == EACCES || err == EPERM ? Reach::NoPermission : Reach::Missing;
}

UniqueFd Duplicate(int fd) { return UniqueFd(::fcntl(fd, F_DUPFD_CLOEXEC, 0)); }

}  // namespace

bool IsLinkAt(int folderFd, const std::string& name) {
    struct stat st {};
    return ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

void FolderWalker::StartAtRoot(int rootFd) {
    rootFd_ = rootFd;
    levels_.clear();
    folder_ = Duplicate(rootFd);
    struct stat st {};
    if (::fstat(rootFd, &st) == 0) {
        rootDevice_ = st.st_dev;
        rootNode_ = st.st_ino;
    }
}

bool FolderWalker::IsAt(std::size_t depth, int folderFd) const {
    struct stat st {};
    if (::fstat(folderFd, &st) != 0) return false;
    // The root has no entry in levels_, so depth n is at index n - 1. An inode number is unique
    // only within its device, hence both are compared.
    if (depth == 0) return st.st_dev == rootDevice_ && st.st_ino == rootNode_;
    return st.st_dev == levels_[depth - 1].device && st.st_ino == levels_[depth - 1].node;
}

// Nothing changes until both the parent and the name leading back down are confirmed; on success
// the caller must pop the level.
bool FolderWalker::StepUp(std::size_t depth) {
    UniqueFd parent = depth == 1 ? Duplicate(rootFd_) : UniqueFd(::openat(folder_.Get(), "..", kFolderFlags));
    if (!parent.IsOpen() || !IsAt(depth - 1, parent.Get())) return false;
    const Level& level = levels_[depth - 1];
    struct stat st {};
    if (::fstatat(parent.Get(), level.found.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != level.device ||
        st.st_ino != level.node)
        return false;
    folder_ = std::move(parent);
    return true;
}

bool FolderWalker::IsInRoot(const Level& level) const {
    struct stat st {};
    return ::fstatat(rootFd_, level.found.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == level.device &&
           st.st_ino == level.node;
}

Reach FolderWalker::WalkTo(int rootFd, const std::vector<std::string>& components, std::size_t count) {
    if (rootFd != rootFd_ || !folder_.IsOpen()) StartAtRoot(rootFd);
    // With a/b/c kept and a/b/d wanted, common is 2: c is left for b, b is left for a to check it,
    // then b and d are opened.
    std::size_t common = 0;
    while (common < levels_.size() && common < count && levels_[common].asked == components[common]) ++common;
    // Up to where the paths part, each folder left checked on the way; the
    // deepest one kept is checked too, by a step up from it and down again.
    if (common == 0) {
        if (!levels_.empty()) StartAtRoot(rootFd);
    } else if (!IsInRoot(levels_.front())) {
        StartAtRoot(rootFd);
    } else {
        while (levels_.size() > common && StepUp(levels_.size())) levels_.pop_back();
        if (levels_.size() == common && StepUp(common)) levels_.pop_back();
        else StartAtRoot(rootFd);
    }
    while (levels_.size() < count) {
        const std::string name = NameIn(folder_.Get(), components[levels_.size()], names_);
        UniqueFd next(::openat(folder_.Get(), name.c_str(), kFolderFlags));
        if (!next.IsOpen()) return WhyNotOpened(folder_.Get(), name, errno);
        struct stat st {};
        if (::fstat(next.Get(), &st) != 0) return Reach::Missing;
        // The identity comes from the opened descriptor, so it is that of the folder held even if
        // the name is replaced meanwhile.
        levels_.push_back({components[levels_.size()], name, st.st_dev, st.st_ino});
        folder_ = std::move(next);
    }
    return Reach::Reached;
}

Location FolderWalker::Locate(int rootFd, const std::vector<std::string>& components) {
    Location location;
    // The guard keeps an empty path from wrapping the unsigned count.
    location.reach = WalkTo(rootFd, components, components.empty() ? 0 : components.size() - 1);
    if (location.reach != Reach::Reached) return location;
    location.folder = Duplicate(folder_.Get());
    if (!location.folder.IsOpen()) {
        location.reach = Reach::Missing;
        return location;
    }
    // The last component is only looked up, never opened, so a link or a missing name there still
    // counts as reached.
    if (!components.empty()) location.name = NameIn(folder_.Get(), components.back(), names_);
    return location;
}

UniqueFd FolderWalker::OpenFolder(int rootFd, const std::vector<std::string>& components, Reach& reach) {
    reach = WalkTo(rootFd, components, components.size());
    if (reach != Reach::Reached) return UniqueFd();
    return Duplicate(folder_.Get());
}

void FolderWalker::Forget() {
    rootFd_ = -1;
    folder_.Reset();
    levels_.clear();
}

void ForEachEntry(int folderFd, const std::function<void(std::string_view name, unsigned char type)>& visit) {
    // A description of its own, so the listing moves no position that the
    // folder's descriptor shares.
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        // Only a successful fdopendir takes over the descriptor, which closedir then closes.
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
