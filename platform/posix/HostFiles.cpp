#include "platform/HostFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/Environment.h"
#include "platform/posix/FdTransfer.h"
#include "platform/posix/PosixFile.h"
#include "platform/posix/UniqueFd.h"

namespace kov {
namespace {

std::runtime_error Failure(const std::string& what, const std::string& path, int err) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(err));
}

// Anything but a regular file is refused before it is read: a folder, or a
// named pipe that would wait for a writer forever.
void CheckIsPlainFile(const std::string& hostPath, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) throw std::runtime_error(hostPath + " is a folder, not a settings file");
    if (!S_ISREG(st.st_mode)) throw std::runtime_error(hostPath + " is not a regular file (a pipe, socket or device)");
}

}  // namespace

std::string DefaultSettingsPath() { return "/etc/kov_pci_util/settings.ini"; }

// systemd may list several state folders, separated by colons; the unit
// names one.
std::string DefaultStateFolder() {
    const std::string folders = EnvironmentVariable("STATE_DIRECTORY");
    if (folders.empty()) return "/var/lib/kov_pci_util";
    return folders.substr(0, folders.find(':'));
}

bool IsAbsoluteHostPath(const std::string& hostPath) { return !hostPath.empty() && hostPath[0] == '/'; }

// A link at the path is followed, so the administrator may keep the file
// elsewhere; what is checked is the file that was opened, so a link can only
// lead to a private regular file of root or of the running user. The open
// does not wait: a named pipe is refused by the check that follows.
std::string ReadPrivateFile(const std::string& hostPath) {
    const UniqueFd fd(::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.IsOpen()) throw Failure("cannot open", hostPath, errno);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) throw Failure("cannot read", hostPath, errno);
    CheckIsPlainFile(hostPath, st);
    if (st.st_uid != 0 && st.st_uid != ::geteuid())
        throw std::runtime_error(hostPath + " belongs to user id " + std::to_string(st.st_uid) +
                                 "; it must belong to root or to the user running this program");
    if ((st.st_mode & 077) != 0)
        throw std::runtime_error(hostPath + " may be read or written by group or others; make it private with: chmod 600 " +
                                 hostPath);
    std::string content;
    if (!ReadAllFrom(fd.Get(), content)) throw Failure("cannot read", hostPath, errno);
    return content;
}

// The new content goes to a temporary file of a fresh random name in the
// same folder, created exclusively and private (never through a link someone
// put there), and is renamed over the file. A link at the path is refused rather than
// replaced: replacing it would quietly cut it from the file it leads to.
void WritePrivateFile(const std::string& hostPath, const std::string& content) {
    struct stat st {};
    if (::lstat(hostPath.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            throw std::runtime_error(hostPath + " is a symbolic link; name the file it leads to instead");
        CheckIsPlainFile(hostPath, st);
    }
    std::string temporary = hostPath + ".XXXXXX";
    const UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.IsOpen()) throw Failure("cannot create a temporary file beside", hostPath, errno);
    const bool written = WriteAllTo(fd.Get(), content) && ::fsync(fd.Get()) == 0 &&
                         ::rename(temporary.c_str(), hostPath.c_str()) == 0;
    if (!written) {
        const int err = errno;
        ::unlink(temporary.c_str());
        throw Failure("cannot write", hostPath, err);
    }
}

std::unique_ptr<File> CreateNewPrivateFile(const std::string& hostPath, std::string& failure) {
    const int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure = errno == EEXIST ? "it exists already; name a new file" : std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<PosixFile>(UniqueFd(fd), hostPath, Location{});
}

bool HostFolderExists(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HostFileExists(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0;
}

}  // namespace kov
