/*
 * Collects small writes in a buffer and passes them to a borrowed File in order; Finish must come
 * last, since it flushes the tail and then closes the file.
 */
#include "util/BufferedWriter.h"

#include <cstring>

namespace kov {

BufferedWriter::BufferedWriter(File& file, std::size_t bufferSize) : file_(file), buffer_(bufferSize) {}

void BufferedWriter::Flush() {
    if (used_ > 0) file_.Write(buffer_.data(), used_);
    used_ = 0;
}

void BufferedWriter::Write(const char* data, std::size_t size) {
    if (used_ + size > buffer_.size()) {
        Flush();
        // The flush above keeps the order. With a buffer of 8 and 6 used, 4 more bytes force a
        // flush and are then buffered; 8 or more go straight out.
        if (size >= buffer_.size()) {
            file_.Write(data, size);
            return;
        }
    }
    std::memcpy(buffer_.data() + used_, data, size);
    used_ += size;
}

void BufferedWriter::WriteLine(std::string_view line) {
    Write(line.data(), line.size());
    Write("\r\n", 2);
}

void BufferedWriter::Seek(std::int64_t offset) {
    Flush();
    file_.Seek(offset);
}

void BufferedWriter::Finish() {
    Flush();
    file_.Sync();
    file_.Close();
}

}  // namespace kov
