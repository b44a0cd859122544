#include "platform/posix/PosixFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix/FdTransfer.h"
#include "platform/posix/FileLease.h"
#include "platform/posix/OpenFileWriters.h"
#include "platform/posix/SystemError.h"

namespace kov {
namespace {

// Write-back is started, and pages read once are let go, in pieces of this
// size: large enough for the disk to take them in long runs, small enough to
// overlap the writing well.
constexpr std::size_t kHintPiece = 8 << 20;

// What another program added to a file being replaced is copied in pieces
// of this size.
constexpr std::size_t kAddedPiece = 64 << 10;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool SameContentStamp(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

PosixFile::PosixFile(UniqueFd fd, std::string path, Location location, WriterGuard guard)
    : fd_(std::move(fd)), path_(std::move(path)), location_(std::move(location)), guard_(guard) {
    if (::fstat(fd_.Get(), &opened_) != 0) Fail(errno);
}

void PosixFile::Fail(int err) const { throw FileErrorFromErrno(err, path_); }

std::size_t PosixFile::Read(void* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd_.Get(), buffer, size);
        if (got >= 0) {
            readSinceDrop_ += static_cast<std::size_t>(got);
            if (readOnce_ && readSinceDrop_ >= kHintPiece) DropPagesRead();
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) Fail(errno);
    }
}

void PosixFile::Write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd_.Get(), bytes, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
        writtenSinceWriteBack_ += static_cast<std::size_t>(put);
    }
}

void PosixFile::Seek(std::int64_t offset) {
    if (::lseek(fd_.Get(), static_cast<off_t>(offset), SEEK_SET) < 0) Fail(errno);
}

std::int64_t PosixFile::Size() { return static_cast<std::int64_t>(Stat().st_size); }

struct stat PosixFile::Stat() const {
    struct stat st {};
    if (::fstat(fd_.Get(), &st) != 0) Fail(errno);
    return st;
}

void PosixFile::Sync() {
    if (::fsync(fd_.Get()) != 0) Fail(errno);
}

void PosixFile::AdviseReadOnce() {
    readOnce_ = true;
    ::posix_fadvise(fd_.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
}

// Lets the cached pages before the read position go. Their memory is then
// reused for the pages being written, rather than taking fresh memory for
// every page of a large file (on a virtual machine, that is slow).
void PosixFile::DropPagesRead() {
    const off_t position = ::lseek(fd_.Get(), 0, SEEK_CUR);
    if (position < droppedUpTo_) droppedUpTo_ = 0;
    if (position > droppedUpTo_) ::posix_fadvise(fd_.Get(), droppedUpTo_, position - droppedUpTo_, POSIX_FADV_DONTNEED);
    droppedUpTo_ = position;
    readSinceDrop_ = 0;
}

// Starts writing the file's dirty pages without waiting for them, as the
// kernel would only do much later; Sync then waits for the last piece only.
void PosixFile::StartWriteBack() {
    if (writtenSinceWriteBack_ < kHintPiece) return;
    ::sync_file_range(fd_.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    writtenSinceWriteBack_ = 0;
}

void PosixFile::Close() {
    const int fd = fd_.Get();
    static_cast<void>(fd_.Release());
    if (fd >= 0 && ::close(fd) != 0) Fail(errno);
}

IoStatus PosixFile::UnchangedSinceOpen() const {
    struct stat now {};
    if (!fd_.IsOpen() || ::fstat(fd_.Get(), &now) != 0 || !SameContentStamp(now, opened_) || !StillNamed())
        return IoStatus::Code::Changed;
    if (guard_ == WriterGuard::Lease && !LeaseHeld(fd_.Get())) return IoStatus::Code::OpenForWriting;
    // A writer that opened the file after us and has not written yet.
    if (guard_ == WriterGuard::OpenFileSearch && SearchOtherWriters(opened_).found)
        return IoStatus::Code::OpenForWriting;
    return {};
}

IoStatus PosixFile::AddWrittenSinceOpen(int newFile) {
    // A writer's open broke the lease; while it still has the file open the
    // lease cannot be taken again. Without a lease, the writer is looked for
    // among the open files.
    const bool opened = guard_ == WriterGuard::Lease && !LeaseHeld(fd_.Get());
    const bool stillOpen = guard_ == WriterGuard::OpenFileSearch ? SearchOtherWriters(opened_).found
                                                                 : opened && TakeReadLease(fd_.Get()) != Lease::Taken;
    const struct stat now = Stat();
    const bool grew = now.st_size > opened_.st_size;
    if (grew) {
        Seek(opened_.st_size);
        std::string piece(kAddedPiece, '\0');
        for (std::size_t got; (got = Read(piece.data(), piece.size())) > 0;)
            if (!WriteAllTo(newFile, piece.substr(0, got))) Fail(errno);
        if (::fsync(newFile) != 0) Fail(errno);
    }
    if (stillOpen || (!grew && (opened || !SameContentStamp(now, opened_)))) return IoStatus::Code::OpenedWhileReplaced;
    return grew ? IoStatus::Code::WrittenWhileReplaced : IoStatus();
}

UniqueFd PosixFile::OpenAgain(bool forAppending) const {
    const int access = forAppending ? O_WRONLY | O_APPEND : O_RDONLY;
    UniqueFd again(::openat(Folder(), Name().c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!again.IsOpen() || ::fstat(again.Get(), &st) != 0 || !SameFile(st, opened_)) return UniqueFd();
    return again;
}

bool PosixFile::StillNamed() const {
    struct stat named {};
    return ::fstatat(Folder(), Name().c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, opened_);
}

bool PosixFile::DropContent() { return fd_.IsOpen() && ::ftruncate(fd_.Get(), 0) == 0; }

}  // namespace kov
