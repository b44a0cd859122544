#pragma once

#include <cstdint>
#include <string>

#include "platform/File.h"
#include "platform/win32/UniqueHandle.h"

namespace kov {

// What tells one file apart from another, and one state of its content from
// the next, as GetFileInformationByHandle reports them.
struct FileIdentity {
    std::uint32_t volume = 0;
    std::uint64_t index = 0;
    std::int64_t size = 0;
    std::uint64_t lastWriteTime = 0;
    std::uint32_t attributes = 0;
    std::uint32_t links = 0;

    bool SameFile(const FileIdentity& other) const { return volume == other.volume && index == other.index; }
};

// The identity of the file open on handle; false when it cannot be read.
bool IdentityOf(HANDLE handle, FileIdentity& identity);
// The identity of the entry at a host path itself, a reparse point not
// followed, looked at without reading or writing it, so that a file another
// program holds with share mode 0 is seen too; false when there is none.
bool IdentityAt(const std::wstring& hostPath, FileIdentity& identity);

// A file handle opened with share mode 0: no other program may open the
// file for reading, writing or renaming while it is open. It keeps the host
// path it was opened at and what the file was then, so the file can be
// found and checked again when it is replaced. Writes of a file opened for
// appending go to its end.
class Win32File : public File {
public:
    Win32File(UniqueHandle handle, std::string path, std::wstring hostPath, bool appends);

    std::size_t Read(void* buffer, std::size_t size) override;
    void Write(const void* data, std::size_t size) override;
    void Seek(std::int64_t offset) override;
    std::int64_t Size() override;
    void Sync() override;
    void Close() override;
    const std::string& Path() const override { return path_; }

    HANDLE Handle() const { return handle_.Get(); }
    const std::wstring& HostPath() const { return hostPath_; }
    const FileIdentity& Opened() const { return opened_; }
    // The file's identity now; throws FileError.
    FileIdentity Now() const;
    // True while its host path still leads to this file, and the file has the
    // size and last-write time it had when opened.
    bool UnchangedSinceOpen() const;

private:
    [[noreturn]] void Fail() const;

    UniqueHandle handle_;
    std::string path_;
    std::wstring hostPath_;
    bool appends_;
    FileIdentity opened_;
};

}  // namespace kov
