/*
 * Implements a file over a Windows handle and reads file identities, either from an open handle or
 * from a path. The identity taken at construction is the baseline against which later changes are
 * judged.
 */
#include "platform/win32/Win32File.h"

#include <algorithm>

#include "platform/win32/SystemError.h"

namespace kov {
namespace {

// ReadFile and WriteFile take at most a DWORD of bytes at a time.
constexpr std::size_t kMaxChunk = 1u << 30;

// Widened before the shift, as a DWORD cannot be shifted by 32. High 1 and low 5 give 4294967301.
std::uint64_t Joined(DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; }

}  // namespace

bool IdentityOf(HANDLE handle, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(handle, &info)) return false;
    identity = FileIdentity{info.dwVolumeSerialNumber,
                            Joined(info.nFileIndexHigh, info.nFileIndexLow),
                            static_cast<std::int64_t>(Joined(info.nFileSizeHigh, info.nFileSizeLow)),
                            Joined(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime),
                            info.dwFileAttributes,
                            info.nNumberOfLinks};
    return true;
}

bool IdentityAt(const std::wstring& hostPath, FileIdentity& identity) {
    const UniqueHandle entry(::CreateFileW(hostPath.c_str(), FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                           nullptr));
    return entry.IsOpen() && IdentityOf(entry.Get(), identity);
}

Win32File::Win32File(UniqueHandle handle, std::string path, std::wstring hostPath, bool appends)
    : handle_(std::move(handle)), path_(std::move(path)), hostPath_(std::move(hostPath)), appends_(appends) {
    // May throw; the handle is already a member by then, so it is closed all the same.
    opened_ = Now();
}

// Must directly follow the failed call, because any system call between may replace the last
// error.
void Win32File::Fail() const { throw FileErrorFromLastError(::GetLastError(), path_); }

// May return less than size, which the caller must allow for; 0 means the end of the file.
std::size_t Win32File::Read(void* buffer, std::size_t size) {
    DWORD got = 0;
    if (!::ReadFile(handle_.Get(), buffer, static_cast<DWORD>(std::min(size, kMaxChunk)), &got, nullptr)) Fail();
    return got;
}

void Win32File::Write(const void* data, std::size_t size) {
    // Done on each call, so an earlier Seek or Read does not decide where appended bytes go.
    if (appends_ && !::SetFilePointerEx(handle_.Get(), LARGE_INTEGER{}, nullptr, FILE_END)) Fail();
    const char* bytes = static_cast<const char*>(data);
    // Goes on after a partial write; 2.5 GiB takes at least three rounds, of 1, 1 and 0.5 GiB.
    while (size > 0) {
        DWORD put = 0;
        if (!::WriteFile(handle_.Get(), bytes, static_cast<DWORD>(std::min(size, kMaxChunk)), &put, nullptr)) Fail();
        bytes += put;
        size -= put;
    }
}

void Win32File::Seek(std::int64_t offset) {
    LARGE_INTEGER position;
    position.QuadPart = offset;
    if (!::SetFilePointerEx(handle_.Get(), position, nullptr, FILE_BEGIN)) Fail();
}

std::int64_t Win32File::Size() { return Now().size; }

FileIdentity Win32File::Now() const {
    FileIdentity identity;
    if (!IdentityOf(handle_.Get(), identity)) Fail();
    return identity;
}

void Win32File::Sync() {
    if (!::FlushFileBuffers(handle_.Get())) Fail();
}

void Win32File::Close() {
    // Released first, so the destructor does not close the handle again even when CloseHandle
    // fails. A second Close does nothing.
    const HANDLE handle = handle_.Release();
    if (handle != INVALID_HANDLE_VALUE && !::CloseHandle(handle)) Fail();
}

// Size and time are read through the handle, the identity through the path: the first shows
// changed content, the second another file put at the name. Anything that cannot be read counts as
// changed.
bool Win32File::UnchangedSinceOpen() const {
    FileIdentity now;
    FileIdentity named;
    return handle_.IsOpen() && IdentityOf(handle_.Get(), now) && now.size == opened_.size &&
           now.lastWriteTime == opened_.lastWriteTime && IdentityAt(hostPath_, named) && named.SameFile(opened_);
}

}  // namespace kov
