/*
 * Turns Windows error codes into the program's own terms, by two separate tables: one for the
 * exception type, one for the status that opens and other calls return. The tables differ in
 * detail, so a new code may need a place in both. Both draw their wording from SystemMessage.
 */
#include "platform/win32/SystemError.h"

#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"

namespace kov {
namespace {

// Coarser than the status table: a write-protected disk counts as AccessDenied here but as
// ReadOnly there.
FileError::Cause CauseOf(unsigned long err) {
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_NAME: return FileError::Cause::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_CANT_ACCESS_FILE: return FileError::Cause::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileError::Cause::SharingViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileError::Cause::DiskFull;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE: return FileError::Cause::HardIO;
    case ERROR_HANDLE_EOF: return FileError::Cause::EndOfFile;
    default: return FileError::Cause::Generic;
    }
}

}  // namespace

std::string SystemMessage(unsigned long err) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the buffer argument, hence the cast. Inserts are ignored because no arguments are
    // passed to fill a "%1".
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, err, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A code the system has no text for gives its number instead, such as "system error 99999".
    std::string message = length ? Utf8(std::wstring_view(text, length)) : "system error " + std::to_string(err);
    ::LocalFree(text);
    // System texts end in a full stop and a line break; "Access is denied.\r\n" becomes "Access is
    // denied", which fits inside a longer message.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' ||
                                message.back() == '.'))
        message.pop_back();
    return message;
}

FileError FileErrorFromLastError(unsigned long err, const std::string& path) {
    return FileError(CauseOf(err), path, SystemMessage(err));
}

IoStatus IoStatusFromLastError(unsigned long err) {
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_NAME: return IoStatus::Code::Missing;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return IoStatus::Code::Held;
    case ERROR_ACCESS_DENIED:
    case ERROR_CANT_ACCESS_FILE: return IoStatus::Code::NoPermission;
    case ERROR_WRITE_PROTECT: return IoStatus::Code::ReadOnly;
    case ERROR_CANT_RESOLVE_FILENAME: return IoStatus::Code::Link;
    case ERROR_DIRECTORY: return IoStatus::Code::NotAFile;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return IoStatus::Code::NoSpace;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return IoStatus::Code::Exists;
    // Codes without a status of their own keep the system's text, so the reason is not lost.
    default: return {IoStatus::Code::Other, SystemMessage(err)};
    }
}

}  // namespace kov
