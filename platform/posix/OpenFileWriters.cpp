#include "platform/posix/OpenFileWriters.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/posix/FolderWalk.h"
#include "platform/posix/UniqueFd.h"

namespace kov {
namespace {

bool IsNumber(std::string_view name) {
    return !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
}

// An entry that went away while it was looked at: its process or descriptor
// has ended, and holds nothing open any more.
bool Vanished(int err) { return err == ENOENT || err == ESRCH; }

enum class Access { Reading, Writing, Vanished, Unknown };

// The access mode of a process's descriptor, from the "flags:" line (octal)
// of its fdinfo entry.
Access AccessOf(int proc, const std::string& descriptor) {
    const UniqueFd info(::openat(proc, descriptor.c_str(), O_RDONLY | O_CLOEXEC));
    if (!info.IsOpen()) return Vanished(errno) ? Access::Vanished : Access::Unknown;
    char text[512] = {};
    const ssize_t got = ::read(info.Get(), text, sizeof text - 1);
    if (got <= 0) return got == 0 || Vanished(errno) ? Access::Vanished : Access::Unknown;
    const char* flags = std::strstr(text, "flags:");
    if (!flags) return Access::Unknown;
    const unsigned long mode = std::strtoul(flags + std::strlen("flags:"), nullptr, 8);
    return (mode & O_ACCMODE) == O_RDONLY ? Access::Reading : Access::Writing;
}

// What a process's descriptors that lead to the file tell: Writing when one
// is open for writing, Unknown when they could not all be looked at.
Access ProcessAccess(int proc, const std::string& pid, const struct stat& file) {
    const UniqueFd fds(::openat(proc, (pid + "/fd").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fds.IsOpen()) return Vanished(errno) ? Access::Vanished : Access::Unknown;
    Access access = Access::Reading;
    ForEachEntry(fds.Get(), [&](std::string_view fd, unsigned char) {
        if (access == Access::Writing || !IsNumber(fd)) return;
        // Follows the descriptor's link to the open file: the link is in
        // /proc, not on the drive. Without syncing, so that a network
        // file's attributes are not fetched from its server for this.
        struct statx open {};
        if (::statx(fds.Get(), std::string(fd).c_str(), AT_STATX_DONT_SYNC, STATX_INO, &open) != 0) {
            if (!Vanished(errno)) access = Access::Unknown;
            return;
        }
        if (makedev(open.stx_dev_major, open.stx_dev_minor) != file.st_dev || open.stx_ino != file.st_ino) return;
        const Access mode = AccessOf(proc, pid + "/fdinfo/" + std::string(fd));
        if (mode == Access::Writing || mode == Access::Unknown) access = mode;
    });
    return access;
}

}  // namespace

WriterSearch SearchOtherWriters(const struct stat& file) {
    const UniqueFd proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct statfs system {};
    if (!proc.IsOpen() || ::fstatfs(proc.Get(), &system) != 0 || system.f_type != PROC_SUPER_MAGIC)
        return {false, WritersSeen::None};
    WriterSearch search;
    const std::string self = std::to_string(::getpid());
    ForEachEntry(proc.Get(), [&](std::string_view pid, unsigned char) {
        if (search.found || !IsNumber(pid) || pid == self) return;
        const Access access = ProcessAccess(proc.Get(), std::string(pid), file);
        if (access == Access::Unknown) search.seen = WritersSeen::Some;
        search.found = access == Access::Writing;
    });
    return search;
}

}  // namespace kov
