#include "platform/posix/PosixPlatform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

#include "util/NameCompare.h"
#include "util/Wildcard.h"
#include "platform/posix/HostPathResolver.h"
#include "platform/posix/PosixFile.h"
#include "platform/posix/SystemError.h"

namespace kov {
namespace {

bool IsReadOnlyMode(mode_t mode) { return (mode & S_IWUSR) == 0; }

// Another open descriptor of the file holding the lock shows the file is in use.
bool IsLockedByOther(const std::string& host) {
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

// The entry's type comes with it on most file systems; only a link (which
// may lead to a folder) or an entry of unknown type needs a look of its own.
bool IsFolderEntry(const std::string& folder, const dirent& entry) {
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return entry.d_type == DT_DIR;
    struct stat st {};
    return ::stat((folder + "/" + entry.d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void SyncFolderOf(const std::string& host) {
    const auto slash = host.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : host.substr(0, std::max<std::size_t>(slash, 1));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        done += static_cast<std::size_t>(put);
    }
}

}  // namespace

PosixPlatform::PosixPlatform(DriveMap drives) : drives_(std::move(drives)) {}

std::unique_ptr<File> PosixPlatform::OpenLocked(const std::string& path, int flags, bool truncate) {
    const auto host = Resolve(path);
    if (!host) return nullptr;
    if ((flags & O_ACCMODE) != O_RDONLY) {
        // Windows refuses to write a read-only file, even to its administrator.
        struct stat st {};
        if (::stat(host->c_str(), &st) == 0 && IsReadOnlyMode(st.st_mode)) return nullptr;
    }
    const int fd = ::open(host->c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        (truncate && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixFile>(fd, path);
}

std::unique_ptr<File> PosixPlatform::OpenRead(const std::string& path) {
    return OpenLocked(path, O_RDONLY, false);
}

std::unique_ptr<File> PosixPlatform::CreateWrite(const std::string& path) {
    return OpenLocked(path, O_RDWR | O_CREAT, true);
}

std::unique_ptr<File> PosixPlatform::OpenAppend(const std::string& path) {
    return OpenLocked(path, O_RDWR | O_CREAT | O_APPEND, false);
}

std::optional<FileStatus> PosixPlatform::Status(const std::string& path) {
    const auto host = Resolve(path);
    struct stat st {};
    if (!host || ::stat(host->c_str(), &st) != 0) return std::nullopt;
    return FileStatus{S_ISDIR(st.st_mode), IsReadOnlyMode(st.st_mode), static_cast<std::int64_t>(st.st_mtime)};
}

std::vector<FindEntry> PosixPlatform::Find(const std::string& patternPath) {
    const auto cut = patternPath.find_last_of("\\/");
    if (cut == std::string::npos) return {};
    const std::string pattern = patternPath.substr(cut + 1);
    const auto host = Resolve(patternPath.substr(0, cut + 1));
    if (!host) return {};

    std::vector<FindEntry> entries;
    DIR* dir = ::opendir(host->c_str());
    if (!dir) return entries;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!WildcardMatch(pattern, name)) continue;
        entries.push_back({name, IsFolderEntry(*host, *entry)});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const FindEntry& a, const FindEntry& b) { return LessIgnoreCase(a.name, b.name); });
    return entries;
}

std::optional<FolderId> PosixPlatform::FolderIdentity(const std::string& path) {
    const auto host = Resolve(path);
    struct stat st {};
    if (!host || ::stat(host->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return FolderId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool PosixPlatform::CreateFolder(const std::string& path) {
    const auto host = Resolve(path);
    return host && ::mkdir(host->c_str(), 0755) == 0;
}

bool PosixPlatform::RemoveFolder(const std::string& path) {
    const auto host = Resolve(path);
    return host && ::rmdir(host->c_str()) == 0;
}

bool PosixPlatform::DeleteFile(const std::string& path) {
    const auto host = Resolve(path);
    struct stat st {};
    if (!host || ::lstat(host->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    // Windows keeps read-only files and files another program holds open.
    if (IsReadOnlyMode(st.st_mode) || IsLockedByOther(*host)) return false;
    return ::unlink(host->c_str()) == 0;
}

void PosixPlatform::Replace(const std::string& workCopy, const std::string& target) {
    const auto hostWork = Resolve(workCopy);
    const auto hostTarget = Resolve(target);
    if (!hostWork || !hostTarget) throw FileError(FileError::Cause::NotFound, target);

    struct stat targetStat {};
    const bool targetExists = ::stat(hostTarget->c_str(), &targetStat) == 0;
    if (targetExists && IsReadOnlyMode(targetStat.st_mode))
        throw FileError(FileError::Cause::AccessDenied, target, "the file is read-only");

    if (targetExists && ::chmod(hostWork->c_str(), targetStat.st_mode & 07777) != 0)
        throw FileErrorFromErrno(errno, workCopy);

    if (::rename(hostWork->c_str(), hostTarget->c_str()) != 0) throw FileErrorFromErrno(errno, target);
    SyncFolderOf(*hostTarget);
}

std::vector<DriveRoot> PosixPlatform::Drives() {
    std::vector<DriveRoot> roots;
    for (const auto& [letter, folder] : drives_.Drives()) roots.push_back({std::string(1, letter) + ":\\", DriveType::Fixed});
    return roots;
}

std::optional<std::string> PosixPlatform::Resolve(const std::string& path) const { return ResolveHostPath(drives_, path); }

std::string PosixPlatform::HostPath(const std::string& path) const { return Resolve(path).value_or(std::string()); }

LocalTime PosixPlatform::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min,         local.tm_sec,     static_cast<std::int64_t>(now)};
}

void PosixPlatform::Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void PosixPlatform::WriteOutput(const std::string& text) { WriteAll(STDOUT_FILENO, text); }

void PosixPlatform::WriteErrorOutput(const std::string& text) { WriteAll(STDERR_FILENO, text); }

bool PosixPlatform::ErrorOutputIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

std::unique_ptr<Platform> MakeHostPlatform(const DriveMap& drives) { return std::make_unique<PosixPlatform>(drives); }

}  // namespace kov
