#include "platform/BufferedReader.h"

#include <cstring>

namespace kov {

namespace {
constexpr char kEndOfText = 0x1A;
}

BufferedReader::BufferedReader(File& file, std::size_t bufferSize) : file_(file), buffer_(bufferSize) {
    file_.AdviseReadOnce();
}

bool BufferedReader::Fill() {
    begin_ = 0;
    end_ = file_.Read(buffer_.Data(), buffer_.Size());
    return end_ > 0;
}

std::size_t BufferedReader::Read(char* out, std::size_t size) {
    // What a line read left in the buffer comes first; the rest goes straight
    // from the file into the caller's memory.
    std::size_t copied = std::min(size, end_ - begin_);
    std::memcpy(out, buffer_.Data() + begin_, copied);
    begin_ += copied;
    while (copied < size) {
        const std::size_t got = file_.Read(out + copied, size - copied);
        if (got == 0) break;
        copied += got;
    }
    return copied;
}

bool BufferedReader::ReadLine(std::string& line) {
    std::string_view view;
    const bool read = ReadLine(view);
    line.assign(view);
    return read;
}

std::string_view BufferedReader::Take(const char* start, std::size_t size) {
    if (spill_.empty()) return {start, size};
    spill_.append(start, size);
    return spill_;
}

bool BufferedReader::ReadLine(std::string_view& line) {
    spill_.clear();
    line = {};
    if (textEnded_) return false;
    bool any = false;
    for (;;) {
        if (begin_ == end_ && !Fill()) {
            textEnded_ = true;
            line = spill_;
            return any;
        }
        const char* start = buffer_.Data() + begin_;
        const std::size_t available = end_ - begin_;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t span = newline ? static_cast<std::size_t>(newline - start) : available;
        if (const char* eof = static_cast<const char*>(std::memchr(start, kEndOfText, span))) {
            line = Take(start, static_cast<std::size_t>(eof - start));
            textEnded_ = true;
            return any || !line.empty();
        }
        any = true;
        if (newline) {
            begin_ += span + 1;
            line = Take(start, span);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            return true;
        }
        spill_.append(start, span);
        begin_ = end_;
    }
}

}  // namespace kov
