/*
 * Collects small pieces in a buffer and hands them to the file when it is full, while large pieces
 * can bypass it.
 */
#include "platform/BufferedWriter.h"

#include <algorithm>
#include <cstring>

namespace kov {

BufferedWriter::BufferedWriter(File& file, std::size_t bufferSize) : file_(file), buffer_(bufferSize) {}

void BufferedWriter::Flush() {
    if (used_ > 0) file_.Write(buffer_.Data(), used_);
    used_ = 0;
}

void BufferedWriter::WriteThrough(const char* data, std::size_t size) {
    // Large pieces that start on a buffer boundary go straight to the file.
    if (used_ == 0 && size >= buffer_.Size()) {
        // With a 1 MiB buffer, a piece of 2.5 MiB sends 2 MiB straight on and leaves 0.5 MiB for
        // the buffer.
        const std::size_t whole = size - size % buffer_.Size();
        file_.Write(data, whole);
        file_.StartWriteBack();
        data += whole;
        size -= whole;
    }
    while (size > 0) {
        const std::size_t piece = std::min(size, buffer_.Size() - used_);
        std::memcpy(buffer_.Data() + used_, data, piece);
        used_ += piece;
        data += piece;
        size -= piece;
        if (used_ == buffer_.Size()) {
            Flush();
            file_.StartWriteBack();
        }
    }
}

void BufferedWriter::Seek(std::int64_t offset) {
    // Must come before the file moves, or the waiting bytes would land at the new offset.
    Flush();
    file_.Seek(offset);
}

void BufferedWriter::Finish() {
    Flush();
    file_.Sync();
    file_.Close();
}

}  // namespace kov
