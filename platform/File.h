#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kov {

// An open file. Read, Write, Seek, Size, Sync and Close raise FileError; a
// file that is destroyed without Close is closed quietly.
class File {
public:
    virtual ~File() = default;

    // Reads up to size bytes from the current position; 0 at the end.
    virtual std::size_t Read(void* buffer, std::size_t size) = 0;
    // Writes at the current position; a file opened for appending always
    // writes at its end.
    virtual void Write(const void* data, std::size_t size) = 0;
    // Moves the position to offset bytes from the start.
    virtual void Seek(std::int64_t offset) = 0;
    virtual std::int64_t Size() = 0;
    // Forces what was written onto the disk.
    virtual void Sync() = 0;
    virtual void Close() = 0;
    // Hints a file may ignore: reads will go from front to back, once, so
    // reading ahead pays and what was read need not stay in memory; what was
    // written so far may start on its way to the disk now, so that a later
    // Sync has less left to wait for.
    virtual void AdviseReadOnce() {}
    virtual void StartWriteBack() {}
    // The drive-letter path the file was opened with, for error messages.
    virtual const std::string& Path() const = 0;
};

}  // namespace kov
