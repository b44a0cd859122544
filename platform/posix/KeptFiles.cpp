/*
 * Writes, locks and reads files in two kinds of folder: the state folder and one shared with a
 * reader. Each operation opens the folder without following a link at its name and reaches the
 * file relative to that descriptor, so a folder swapped meanwhile does not divert it. Writing and
 * locking go through OpenOrMakeKeptFolder, which throws on a problem; the functions returning
 * Opened turn that into a status. KeptFolderProblem asks the same questions beforehand and makes
 * nothing.
 */
#include "platform/KeptFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/posix/FdTransfer.h"
#include "platform/posix/PosixFile.h"
#include "platform/posix/UniqueFd.h"

namespace kov {
namespace {

std::string KindName(KeptFolder kind) { return kind == KeptFolder::State ? "state folder " : "textfile folder "; }

// The search starts before the last character, so a trailing slash is skipped: "/var/lib/kov/" has
// 13 characters, the search starts at index 11, finds the slash at 8 and gives "/var/lib". A
// folder directly below the root gives "/".
std::string ParentOf(const std::string& folder) {
    const auto cut = folder.find_last_of('/', folder.size() > 1 ? folder.size() - 2 : 0);
    return cut == std::string::npos || cut == 0 ? "/" : folder.substr(0, cut);
}

// An empty string means no problem: a missing state folder whose parent can be written is made on
// first use.
std::string MissingFolderProblem(const std::string& folder, KeptFolder kind) {
    if (kind == KeptFolder::SharedWithReader)
        return KindName(kind) + folder + " does not exist; create it, or name the folder its reader uses";
    const std::string parent = ParentOf(folder);
    struct stat st {};
    if (::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(parent.c_str(), W_OK) == 0) return "";
    return KindName(kind) + folder + " does not exist and cannot be made in " + parent +
           "; create it: mkdir -m 700 " + folder;
}

// The folder opened without following a link at its name, or the problem.
UniqueFd OpenKeptFolder(const std::string& folder, KeptFolder kind, std::string& problem) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.IsOpen()) {
        // Saved at once, because the lstat below may overwrite errno.
        const int err = errno;
        struct stat st {};
        const bool isLink = ::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        if (isLink)
            problem = KindName(kind) + folder + " is a symbolic link, which is never followed; name the folder itself";
        else if (err == ENOTDIR)
            problem = KindName(kind) + folder + " is not a folder; name a folder";
        else
            problem = KindName(kind) + folder + ": " + std::strerror(err);
        return fd;
    }
    // The opened descriptor is examined, not the name, so the answer holds for the very folder
    // used afterwards. Write access for group or others is refused for both kinds, but the owner
    // matters only for the state folder.
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        problem = KindName(kind) + folder + ": " + std::strerror(errno);
    } else if (kind == KeptFolder::State && st.st_uid != 0 && st.st_uid != ::geteuid()) {
        problem = KindName(kind) + folder + " belongs to user id " + std::to_string(st.st_uid) +
                  "; it must belong to root or to the user running kov_pci_util: chown root " + folder;
    } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        problem = KindName(kind) + folder + " may be written by group or others; chmod go-w " + folder;
    }
    // The caller gets either an open folder or a problem, never both. This relies on problem being
    // empty on entry.
    if (!problem.empty()) fd.Reset();
    return fd;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The state folder is made when missing; the other must be there.
UniqueFd OpenOrMakeKeptFolder(const std::string& hostFolder, KeptFolder kind) {
    if (!Exists(hostFolder)) {
        if (kind != KeptFolder::State) throw std::runtime_error(MissingFolderProblem(hostFolder, kind));
        // EEXIST means another process made the folder since the look above; it is accepted here,
        // and OpenKeptFolder still checks what is there.
        if (::mkdir(hostFolder.c_str(), 0700) != 0 && errno != EEXIST)
            throw std::runtime_error("cannot make the state folder " + hostFolder + ": " + std::strerror(errno));
    }
    std::string problem;
    UniqueFd folder = OpenKeptFolder(hostFolder, kind, problem);
    if (!folder.IsOpen()) throw std::runtime_error(problem);
    return folder;
}

// Where the system has no unnamed files: a file of a fresh name, made
// exclusively and unlinked at once. Nobody else may write the folder, so
// nobody can take or swap the name meanwhile.
UniqueFd CreateAndUnlink(int folder) {
    // The count goes on across calls, so one process does not reuse a name. If a file
    // "unnamed.1234.1" is left over from an earlier process 1234, the loop simply moves on to
    // "unnamed.1234.2".
    static unsigned serial = 0;
    for (;;) {
        const std::string name = "unnamed." + std::to_string(::getpid()) + "." + std::to_string(++serial);
        UniqueFd file(::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.IsOpen() && errno == EEXIST) continue;
        // A file that cannot be unlinked would keep its name, so it is not handed out.
        if (file.IsOpen() && ::unlinkat(folder, name.c_str(), 0) != 0) return UniqueFd();
        return file;
    }
}

}  // namespace

std::string KeptFolderProblem(const std::string& hostFolder, KeptFolder kind) {
    if (!Exists(hostFolder)) return MissingFolderProblem(hostFolder, kind);
    std::string problem;
    // The descriptor returned is dropped at once, as only the text matters. The answer is true for
    // this moment only, which is why the writers check again.
    OpenKeptFolder(hostFolder, kind, problem);
    return problem;
}

// The temporary name ends in the process id, not in .prom, so that
// node_exporter skips it; one left by a run that crashed is replaced.
void ReplaceKeptFile(const std::string& hostFolder, KeptFolder kind, const std::string& name,
                     const std::string& content) {
    const UniqueFd folder = OpenOrMakeKeptFolder(hostFolder, kind);
    // The state file is for its owner alone, while the other kind must be readable by a reader
    // running as another user.
    const mode_t mode = kind == KeptFolder::State ? 0600 : 0644;
    const std::string temporary = name + "." + std::to_string(::getpid());
    const std::string path = hostFolder + "/" + name;
    const auto create = [&] {
        return UniqueFd(::openat(folder.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                 mode));
    };
    UniqueFd file = create();
    // A leftover is removed and the exclusive creation repeated, never opened as it is. There is
    // one retry only, so a name taken again at once ends in an error, not a loop.
    if (!file.IsOpen() && errno == EEXIST && ::unlinkat(folder.Get(), temporary.c_str(), 0) == 0) file = create();
    if (!file.IsOpen()) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    // The umask may have taken bits the reader needs.
    const bool written = ::fchmod(file.Get(), mode) == 0 && WriteAllTo(file.Get(), content) && ::fsync(file.Get()) == 0 &&
                         ::renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) == 0;
    // The chain stops at its first failure, leaving that step's errno. The rename comes last,
    // after the content is synced, so until then the old file stays whole under its name, and a
    // crash does not leave a half-written one there.
    if (!written) {
        const int err = errno;
        ::unlinkat(folder.Get(), temporary.c_str(), 0);
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(err));
    }
    // The new name survives a power cut only once the folder is synced.
    if (::fsync(folder.Get()) != 0) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
}

Opened CreateUnnamedStateFile(const std::string& hostFolder, const std::string& path) {
    try {
        const UniqueFd folder = OpenOrMakeKeptFolder(hostFolder, KeptFolder::State);
        // O_TMPFILE takes a folder, here the opened one itself, and makes a file with no name in
        // it, whose space is freed when its last descriptor closes.
        UniqueFd file(::openat(folder.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
        // These errors can mean that the kernel or the file system does not know O_TMPFILE;
        // others, such as a full disk, are reported without trying a named file.
        if (!file.IsOpen() && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) file = CreateAndUnlink(folder.Get());
        if (!file.IsOpen())
            return {nullptr, {IoStatus::Code::Other, "cannot make a file in the state folder " + hostFolder + ": " +
                                                         std::strerror(errno)}};
        return {std::make_unique<PosixFile>(std::move(file), path, Location{}), {}};
    } catch (const std::runtime_error& error) {
        return {nullptr, {IoStatus::Code::Other, error.what()}};
    }
}

// What marks the holder is the lock on the open file, not the file's existence. The file stays
// behind between runs, and one left by a crashed process blocks nobody, since the system drops the
// lock with the last descriptor.
Opened OpenStateLock(const std::string& hostFolder, const std::string& name) {
    const std::string path = hostFolder + "/" + name;
    try {
        const UniqueFd folder = OpenOrMakeKeptFolder(hostFolder, KeptFolder::State);
        // O_EXCL is absent because the file usually exists already. O_NONBLOCK keeps the open from
        // waiting on a special file, which the check below then refuses.
        UniqueFd lock(::openat(folder.Get(), name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY |
                                                               O_CLOEXEC, 0600));
        if (!lock.IsOpen()) return {nullptr, {IoStatus::Code::Other, "cannot open " + path + ": " + std::strerror(errno)}};
        struct stat st {};
        // The owner must be the running user exactly; unlike for the folder, root's file is not
        // accepted for another user. A link count other than 1 means the file also has another
        // name, or has lost its own, so others could be locking a different file.
        if (::fstat(lock.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1)
            return {nullptr, {IoStatus::Code::Other, path + " is not a lock file of this user"}};
        if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
            // Held is kept apart from the other failures so that the caller can tell a lock in use
            // from one that cannot be taken.
            if (errno == EWOULDBLOCK) return {nullptr, IoStatus::Code::Held};
            return {nullptr, {IoStatus::Code::Other, "cannot lock " + path + ": " + std::strerror(errno)}};
        }
        // The lock lasts as long as this descriptor, so the caller must keep the returned file for
        // as long as it needs the lock.
        return {std::make_unique<PosixFile>(std::move(lock), path, Location{}), {}};
    } catch (const std::runtime_error& error) {
        return {nullptr, {IoStatus::Code::Other, error.what()}};
    }
}

// A missing folder, a missing file, a failed read and an empty file all give the same empty
// string, so callers cannot tell them apart.
std::string ReadKeptFile(const std::string& hostFolder, const std::string& name) {
    const UniqueFd folder(::open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.IsOpen()) return "";
    const UniqueFd file(
        ::openat(folder.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!file.IsOpen() || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
    std::string content;
    // Content read before a failure is dropped, so a partial file is not taken for a whole one.
    return ReadAllFrom(file.Get(), content) ? content : "";
}

}  // namespace kov
