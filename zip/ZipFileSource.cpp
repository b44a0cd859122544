#include "zip/ZipFileSource.h"

#include <zip.h>

#include <algorithm>
#include <cstring>

#include "platform/WorkCopy.h"
#include "util/IoBuffer.h"
#include "util/FileError.h"

namespace kov {
namespace {

// An archive is read in pieces of up to this size. A file added as a member
// is read in smaller ones: deflating it takes far longer than reading it.
constexpr std::size_t kArchiveBufferSize = 1 << 20;
constexpr std::size_t kMemberBufferSize = 64 << 10;

class FileSource {
public:
    FileSource(Platform& platform, std::unique_ptr<File> file, std::string archivePath, const SpaceReserve& reserve,
               std::string memberPath = {}, IoStatus* writtenWhileReplaced = nullptr)
        : platform_(platform),
          file_(std::move(file)),
          archivePath_(std::move(archivePath)),
          reserve_(reserve),
          memberPath_(std::move(memberPath)),
          writtenWhileReplaced_(writtenWhileReplaced) {
        zip_error_init(&error_);
    }
    ~FileSource() { zip_error_fini(&error_); }

    static zip_int64_t Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        auto* source = static_cast<FileSource*>(self);
        try {
            const zip_int64_t result = source->Handle(data, length, command);
            if (command != ZIP_SOURCE_FREE) source->LetMemberGo();
            return result;
        } catch (const FileError&) {
            const bool reading = command == ZIP_SOURCE_READ || command == ZIP_SOURCE_SEEK || command == ZIP_SOURCE_STAT;
            return source->Fail(reading ? ZIP_ER_READ : ZIP_ER_WRITE);
        }
    }

private:
    zip_int64_t Handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        const bool needsFile = command == ZIP_SOURCE_READ || command == ZIP_SOURCE_STAT || command == ZIP_SOURCE_SEEK;
        if (needsFile && !file_ && !OpenMember()) return Fail(memberPath_.empty() ? ZIP_ER_INTERNAL : ZIP_ER_OPEN);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            position_ = 0;
            reading_ = true;
            return 0;
        case ZIP_SOURCE_READ: return Read(static_cast<char*>(data), length);
        case ZIP_SOURCE_CLOSE: reading_ = false; return 0;
        case ZIP_SOURCE_STAT: return Stat(data, length);
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_FREE: delete this; return 0;
        case ZIP_SOURCE_SEEK: return Seek(data, length);
        case ZIP_SOURCE_TELL: return position_;
        case ZIP_SOURCE_BEGIN_WRITE: return BeginWrite();
        case ZIP_SOURCE_WRITE: return Write(static_cast<const char*>(data), length);
        case ZIP_SOURCE_SEEK_WRITE: return SeekWrite(data, length);
        case ZIP_SOURCE_TELL_WRITE: return writePosition_;
        case ZIP_SOURCE_COMMIT_WRITE: return CommitWrite();
        case ZIP_SOURCE_ROLLBACK_WRITE: update_.reset(); return 0;
        case ZIP_SOURCE_SUPPORTS: return Supports();
        default: return Fail(ZIP_ER_OPNOTSUPP);
        }
    }

    bool OpenMember() {
        if (memberPath_.empty()) return false;
        file_ = platform_.OpenRead(memberPath_).file;
        return file_ != nullptr;
    }

    // A member's file and buffer are held only while libzip reads it.
    void LetMemberGo() {
        if (memberPath_.empty() || reading_) return;
        file_.reset();
        buffer_.reset();
        bufferLength_ = 0;
    }

    zip_int64_t Fail(int code) {
        zip_error_set(&error_, code, 0);
        return -1;
    }

    zip_int64_t Supports() const {
        const zip_int64_t reading = zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
            ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
        if (archivePath_.empty()) return reading;
        // Removing is declared, as libzip asks of a writable source, but
        // refused: an archive whose members are all deleted is kept.
        return reading | zip_source_make_command_bitmap(ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                                        ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                                        ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_REMOVE, -1);
    }

    zip_int64_t Stat(void* data, zip_uint64_t length) {
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
        if (!stat) return -1;
        zip_stat_init(stat);
        stat->size = static_cast<zip_uint64_t>(Size());
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }

    std::int64_t Size() {
        if (size_ < 0) size_ = file_->Size();
        return size_;
    }

    // Served from a large read-ahead buffer, since libzip asks for small
    // pieces (headers, 8 KiB of data) at a time.
    zip_int64_t Read(char* out, zip_uint64_t length) {
        const std::int64_t wanted = std::min<std::int64_t>(static_cast<std::int64_t>(length), Size() - position_);
        std::int64_t copied = 0;
        while (copied < wanted) {
            const std::int64_t at = position_ + copied;
            if (at < bufferStart_ || at >= bufferStart_ + static_cast<std::int64_t>(bufferLength_)) {
                if (!buffer_)
                    buffer_ = std::make_unique<IoBuffer>(archivePath_.empty() ? kMemberBufferSize : kArchiveBufferSize);
                file_->Seek(at);
                bufferStart_ = at;
                bufferLength_ = file_->Read(buffer_->Data(), buffer_->Size());
                if (bufferLength_ == 0) break;
            }
            const std::int64_t offset = at - bufferStart_;
            const std::int64_t take = std::min<std::int64_t>(wanted - copied, static_cast<std::int64_t>(bufferLength_) - offset);
            std::memcpy(out + copied, buffer_->Data() + offset, static_cast<std::size_t>(take));
            copied += take;
        }
        position_ += copied;
        return copied;
    }

    zip_int64_t Seek(void* data, zip_uint64_t length) {
        const zip_int64_t target = zip_source_seek_compute_offset(
            static_cast<zip_uint64_t>(position_), static_cast<zip_uint64_t>(Size()), data, length, &error_);
        if (target < 0) return -1;
        position_ = target;
        return 0;
    }

    zip_int64_t BeginWrite() {
        update_ = std::make_unique<WorkCopy>(platform_, *file_, reserve_);
        if (!update_->IsOpen()) {
            update_.reset();
            return Fail(ZIP_ER_TMPOPEN);
        }
        writePosition_ = 0;
        writeEnd_ = 0;
        return 0;
    }

    zip_int64_t Write(const char* data, zip_uint64_t length) {
        update_->Writer().Write(data, static_cast<std::size_t>(length));
        writePosition_ += static_cast<std::int64_t>(length);
        writeEnd_ = std::max(writeEnd_, writePosition_);
        return static_cast<zip_int64_t>(length);
    }

    zip_int64_t SeekWrite(void* data, zip_uint64_t length) {
        const zip_int64_t target = zip_source_seek_compute_offset(
            static_cast<zip_uint64_t>(writePosition_), static_cast<zip_uint64_t>(writeEnd_), data, length, &error_);
        if (target < 0) return -1;
        update_->Writer().Seek(target);
        writePosition_ = target;
        return 0;
    }

    // The replace lets the archive go (a system that will not replace an
    // open file, Windows, closes it first). A work copy that could not take
    // the archive's place is deleted: it holds the archive's content and is
    // no use to anyone. An archive that another program changed meanwhile
    // is left as it is; one written to just as the copy took its place is
    // replaced all the same, and told.
    zip_int64_t CommitWrite() {
        update_->Finish();
        bool replaced = false;
        try {
            const IoStatus status = update_->ReplaceFile();
            replaced = status.Replaced();
            if (writtenWhileReplaced_ && replaced) *writtenWhileReplaced_ = status;
        } catch (const FileError&) {
            platform_.DeleteFile(WorkCopy::PathFor(platform_, archivePath_));
            throw;
        }
        update_.reset();
        file_.reset();
        return replaced ? 0 : Fail(ZIP_ER_CHANGED);
    }

    Platform& platform_;
    std::unique_ptr<File> file_;
    std::string archivePath_;
    SpaceReserve reserve_;
    std::string memberPath_;  // a member's file, opened while it is read
    IoStatus* writtenWhileReplaced_;
    bool reading_ = false;
    zip_error_t error_;
    std::int64_t size_ = -1;
    std::int64_t position_ = 0;
    std::unique_ptr<IoBuffer> buffer_;  // made at the first read
    std::int64_t bufferStart_ = 0;
    std::size_t bufferLength_ = 0;
    std::unique_ptr<WorkCopy> update_;
    std::int64_t writePosition_ = 0;
    std::int64_t writeEnd_ = 0;
};

// libzip's source over one of ours; the source is deleted when it fails.
zip_source* Created(FileSource* source, zip_error* error) {
    zip_source_t* created = zip_source_function_create(&FileSource::Callback, source, error);
    if (!created) delete source;
    return created;
}

}  // namespace

zip_source* MakeZipFileSource(Platform& platform, std::unique_ptr<File> file, const std::string& archivePath,
                              const SpaceReserve& reserve, zip_error* error, IoStatus* writtenWhileReplaced) {
    return Created(new FileSource(platform, std::move(file), archivePath, reserve, {}, writtenWhileReplaced), error);
}

zip_source* MakeZipMemberSource(Platform& platform, const std::string& path, zip_error* error) {
    return Created(new FileSource(platform, nullptr, "", {}, path), error);
}

}  // namespace kov
