/*
 * Serves records and text lines out of one buffer over a borrowed File. The bytes from begin_ to
 * end_ are read but not yet handed out; ReadLine refills when they run out, and Read takes them
 * before going to the file itself.
 */
#include "util/BufferedReader.h"

#include <cstring>

namespace kov {

namespace {
constexpr char kEndOfText = 0x1A;
}

BufferedReader::BufferedReader(File& file, std::size_t bufferSize) : file_(file), buffer_(bufferSize) {}

bool BufferedReader::Fill() {
    // Overwrites the buffer from its start, so call it only when begin_ has reached end_.
    begin_ = 0;
    end_ = file_.Read(buffer_.data(), buffer_.size());
    return end_ > 0;
}

std::size_t BufferedReader::Read(char* out, std::size_t size) {
    // What a line read left in the buffer comes first; the rest goes straight
    // from the file into the caller's memory.
    std::size_t copied = std::min(size, end_ - begin_);
    std::memcpy(out, buffer_.data() + begin_, copied);
    begin_ += copied;
    while (copied < size) {
        const std::size_t got = file_.Read(out + copied, size - copied);
        if (got == 0) break;
        copied += got;
    }
    return copied;
}

bool BufferedReader::ReadLine(std::string& line) {
    line.clear();
    if (textEnded_) return false;
    bool any = false;
    for (;;) {
        if (begin_ == end_ && !Fill()) {
            textEnded_ = true;
            return any;
        }
        const char* start = buffer_.data() + begin_;
        const std::size_t available = end_ - begin_;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t span = newline ? static_cast<std::size_t>(newline - start) : available;
        // Only the span before the newline is searched, so a 0x1A in a later line leaves this one
        // whole.
        if (const char* eof = static_cast<const char*>(std::memchr(start, kEndOfText, span))) {
            line.append(start, static_cast<std::size_t>(eof - start));
            textEnded_ = true;
            return any || !line.empty();
        }
        any = true;
        line.append(start, span);
        if (newline) {
            begin_ += span + 1;
            // Looks at the joined line, not the buffer: the CR may have come with the previous
            // fill, as in "a\r" and then "\n".
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        begin_ = end_;
    }
}

}  // namespace kov
