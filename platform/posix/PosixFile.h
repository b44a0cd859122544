#pragma once

#include <sys/stat.h>

#include "platform/File.h"
#include "platform/IoStatus.h"
#include "platform/posix/FolderWalk.h"
#include "platform/posix/UniqueFd.h"

namespace kov {

// What tells a file opened for reading being opened for writing by another
// program meanwhile: its read lease, or, where none is given, a search of
// every program's open files.
enum class WriterGuard { None, Lease, OpenFileSearch };

// A file descriptor that holds an exclusive flock for as long as it is open.
// It keeps the folder it was opened in and its name there, so the file can
// be found again, and later renamed, without walking its path once more.
class PosixFile : public File {
public:
    // fd is open on the entry name of the folder in location; guard tells
    // what shows another program opening it for writing.
    PosixFile(UniqueFd fd, std::string path, Location location, WriterGuard guard = WriterGuard::None);

    std::size_t Read(void* buffer, std::size_t size) override;
    void Write(const void* data, std::size_t size) override;
    void Seek(std::int64_t offset) override;
    std::int64_t Size() override;
    void Sync() override;
    void Close() override;
    void AdviseReadOnce() override;
    void StartWriteBack() override;
    const std::string& Path() const override { return path_; }

    int Folder() const { return location_.folder.Get(); }
    const std::string& Name() const { return location_.name; }
    // The file's status now; throws FileError.
    struct stat Stat() const;
    // Ok while its name in its folder still leads to this file, and the
    // file has the size and modification time it had when opened (else
    // Changed), and, as far as its guard tells, no other program has opened
    // it for writing (else OpenForWriting).
    IoStatus UnchangedSinceOpen() const;
    // Once its name leads to the file that replaced it (newFile, open for
    // appending): appends to newFile, and syncs, whatever another program
    // added to this file since it was opened. WrittenWhileReplaced when
    // something was added; OpenedWhileReplaced when a writer still has the
    // file open (it broke the read lease, or without a lease it is among the
    // open files) or broke the lease and added nothing, or the file changed
    // without growing; Ok when it is as it was. Throws FileError.
    IoStatus AddWrittenSinceOpen(int newFile);
    // The entry under its name opened anew for reading, or for appending,
    // without following a link; empty unless that is still this file.
    UniqueFd OpenAgain(bool forAppending = false) const;
    // Whether its name in its folder still leads to this file, looked at
    // without opening whatever has the name now.
    bool StillNamed() const;
    // Cuts the file, while open, to nothing; false when it could not.
    bool DropContent();

private:
    [[noreturn]] void Fail(int err) const;
    void DropPagesRead();

    UniqueFd fd_;
    std::string path_;
    Location location_;
    WriterGuard guard_;
    std::size_t writtenSinceWriteBack_ = 0;
    bool readOnce_ = false;
    std::size_t readSinceDrop_ = 0;
    off_t droppedUpTo_ = 0;
    struct stat opened_ {};
};

}  // namespace kov
