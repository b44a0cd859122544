#include "platform/HostFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/posix/PosixFile.h"

namespace kov {
namespace {

std::runtime_error Failure(const std::string& what, const std::string& path, int err) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(err));
}

}  // namespace

std::string DefaultSettingsPath() { return "/etc/kov_pci_util/settings.ini"; }

std::string ReadPrivateFile(const std::string& hostPath) {
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Failure("cannot open", hostPath, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw Failure("cannot read", hostPath, err);
    }
    if ((st.st_mode & 077) != 0) {
        ::close(fd);
        throw std::runtime_error(hostPath + " may be read or written by group or others; make it private with: chmod 600 " +
                                 hostPath);
    }
    std::string content;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int err = errno;
            ::close(fd);
            throw Failure("cannot read", hostPath, err);
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

void WritePrivateFile(const std::string& hostPath, const std::string& content) {
    const std::string temporary = hostPath + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw Failure("cannot create", temporary, errno);
    ::fchmod(fd, 0600);
    const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
                         ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), hostPath.c_str()) != 0) {
        const int renameErr = written ? errno : err;
        ::unlink(temporary.c_str());
        throw Failure("cannot write", hostPath, renameErr);
    }
}

std::unique_ptr<File> CreateNewPrivateFile(const std::string& hostPath, std::string& failure) {
    const int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure = errno == EEXIST ? "it exists already; name a new file" : std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<PosixFile>(fd, hostPath);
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
