#include "platform/BufferedReader.h"

#include <algorithm>
#include <cstring>

namespace kov {

namespace {
constexpr char kEndOfText = 0x1A;
}

BufferedReader::BufferedReader(File& file, std::size_t bufferSize)
    : file_(file), buffer_(std::max<std::size_t>(bufferSize, 2)) {
    file_.AdviseReadOnce();
}

bool BufferedReader::Fill() {
    if (begin_ > 0) {
        std::memmove(buffer_.Data(), buffer_.Data() + begin_, end_ - begin_);
        bufferOffset_ += static_cast<std::int64_t>(begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const std::size_t got = file_.Read(buffer_.Data() + end_, buffer_.Size() - end_);
    end_ += got;
    return got > 0;
}

std::size_t BufferedReader::Read(char* out, std::size_t size) {
    // What a line read left in the buffer comes first; the rest goes straight
    // from the file into the caller's memory.
    std::size_t copied = std::min(size, end_ - begin_);
    std::memcpy(out, buffer_.Data() + begin_, copied);
    begin_ += copied;
    if (copied == size) return copied;
    bufferOffset_ += static_cast<std::int64_t>(end_);
    begin_ = end_ = 0;
    while (copied < size) {
        const std::size_t got = file_.Read(out + copied, size - copied);
        if (got == 0) break;
        copied += got;
        bufferOffset_ += static_cast<std::int64_t>(got);
    }
    return copied;
}

bool BufferedReader::ReadLinePiece(LinePiece& piece) {
    if (textEnded_) return false;
    piece.first = !inLine_;
    piece.last = false;
    // The bytes from begin_ that hold no line end, so that more read after
    // them is looked through only once.
    std::size_t searched = 0;
    for (;;) {
        const char* start = buffer_.Data() + begin_;
        const std::size_t available = end_ - begin_;
        const char* newline = static_cast<const char*>(std::memchr(start + searched, '\n', available - searched));
        const std::size_t span = newline ? static_cast<std::size_t>(newline - start) : available;
        const char* eof = static_cast<const char*>(std::memchr(start + searched, kEndOfText, span - searched));
        piece.offset = bufferOffset_ + static_cast<std::int64_t>(begin_);
        if (newline && !eof) {
            piece.text = {start, span};
            if (!piece.text.empty() && piece.text.back() == '\r') piece.text.remove_suffix(1);
            begin_ += span + 1;
            piece.last = true;
            inLine_ = false;
            return true;
        }
        searched = available;
        if (!eof && available < buffer_.Size() && Fill()) continue;
        if (eof || available < buffer_.Size()) {
            // The input ends in this line; a line of nothing there is none.
            piece.text = {buffer_.Data() + begin_, eof ? static_cast<std::size_t>(eof - start) : end_ - begin_};
            piece.last = true;
            textEnded_ = true;
            return !piece.first || !piece.text.empty();
        }
        // A line longer than the buffer: all of it goes, but for a CR at its
        // end, which belongs to the line end when an LF follows.
        std::size_t length = end_ - begin_;
        if (buffer_.Data()[end_ - 1] == '\r') --length;
        piece.text = {buffer_.Data() + begin_, length};
        begin_ += length;
        inLine_ = true;
        return true;
    }
}

void BufferedReader::Seek(std::int64_t offset) {
    file_.Seek(offset);
    bufferOffset_ = offset;
    begin_ = end_ = 0;
    textEnded_ = false;
    inLine_ = false;
}

}  // namespace kov
