#pragma once

#include <cstddef>
#include <cstring>

#include "platform/File.h"
#include "util/IoBuffer.h"

namespace kov {

// Buffered output to an open file that is written front to back and then
// forced onto the disk. Text lines are written with CR LF. The buffer goes to
// the file whole, so that writes start on page boundaries; what has been
// written starts on its way to the disk meanwhile, so that Finish has little
// left to wait for.
class BufferedWriter {
public:
    explicit BufferedWriter(File& file, std::size_t bufferSize = 1 << 20);

    void Write(const char* data, std::size_t size) {
        // Most pieces are short lines that fit, and are only copied.
        if (used_ + size < buffer_.Size()) {
            std::memcpy(buffer_.Data() + used_, data, size);
            used_ += size;
            return;
        }
        WriteThrough(data, size);
    }
    // Ends a text line: CR LF.
    void EndLine() { Write("\r\n", 2); }
    // Writes what is buffered, then goes on writing at offset.
    void Seek(std::int64_t offset);
    // Writes what is buffered, forces it onto the disk and closes the file.
    void Finish();

private:
    // Writes a piece that fills the buffer, or more.
    void WriteThrough(const char* data, std::size_t size);
    void Flush();

    File& file_;
    IoBuffer buffer_;
    std::size_t used_ = 0;
};

}  // namespace kov
