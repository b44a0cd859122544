/*
 * Sorts errno values into the two error forms of the program. A FileError carries a coarse cause,
 * the path and strerror's text; an IoStatus tells more cases apart and adds the text only where no
 * code fits.
 */
#include "platform/posix/SystemError.h"

#include <cerrno>
#include <cstring>

namespace kov {
namespace {

FileError::Cause CauseOf(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR: return FileError::Cause::NotFound;
    case EACCES:
    case EPERM:
    case EROFS: return FileError::Cause::AccessDenied;
    case EBUSY:
    case EWOULDBLOCK: return FileError::Cause::SharingViolation;
    case ENOSPC:
    case EDQUOT: return FileError::Cause::DiskFull;
    case EIO: return FileError::Cause::HardIO;
    default: return FileError::Cause::Generic;
    }
}

}  // namespace

FileError FileErrorFromErrno(int err, const std::string& path) { return FileError(CauseOf(err), path, std::strerror(err)); }

IoStatus IoStatusFromErrno(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR: return IoStatus::Code::Missing;
    case ELOOP: return IoStatus::Code::Link;  // O_NOFOLLOW met a symbolic link
    // Opening a folder for writing gives EISDIR; opening a socket gives ENXIO, as does a FIFO
    // opened for writing without blocking while nobody reads it.
    case EISDIR:
    case ENXIO: return IoStatus::Code::NotAFile;
    case EACCES:
    case EPERM: return IoStatus::Code::NoPermission;
    case EROFS: return IoStatus::Code::ReadOnly;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK: return IoStatus::Code::Held;  // flock held by another open
    case ENOSPC:
    case EDQUOT: return IoStatus::Code::NoSpace;
    case EEXIST: return IoStatus::Code::Exists;
    default: return {IoStatus::Code::Other, std::strerror(err)};
    }
}

}  // namespace kov
