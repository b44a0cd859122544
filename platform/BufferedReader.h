#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include "platform/File.h"
#include "util/IoBuffer.h"

namespace kov {

// A piece of a text line as the reader gives it: the whole line when the
// line fits the buffer, else the line in pieces, the first as long as the
// buffer allows. Valid until the next read.
struct LinePiece {
    std::string_view text;
    std::int64_t offset = 0;  // where text begins in the file
    bool first = false;       // the line's first piece
    bool last = false;        // the line's last piece: its line end, or the input's end, follows
};

// Buffered input from an open file, read front to back: fixed-size records
// for binary files, and lines for text files, where CR LF or LF ends a line,
// a lone CR is part of the line, and a 0x1A byte ends the input. Lines have
// no length limit, and a long one never takes more memory than the buffer.
class BufferedReader {
public:
    static constexpr std::size_t kBufferSize = 1 << 20;

    // The buffer holds two bytes at least, so that a CR can wait at its end
    // for the LF that may follow.
    explicit BufferedReader(File& file, std::size_t bufferSize = kBufferSize);

    // Reads up to size bytes, fewer only at the end of the file; 0 at the end.
    std::size_t Read(char* out, std::size_t size);
    // The next piece of a line without its line end; false at the end of the
    // input. A line's first piece is the whole line, or, for a line longer
    // than the buffer, the buffer's size (one byte less when it ends in CR).
    bool ReadLinePiece(LinePiece& piece);
    // Goes on reading at offset bytes from the file's start, as if the file
    // began there: a LinePiece's offset reads that line again.
    void Seek(std::int64_t offset);

private:
    // Moves what is left to the buffer's start and reads more after it;
    // false when the file has no more.
    bool Fill();

    File& file_;
    IoBuffer buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::int64_t bufferOffset_ = 0;  // where the buffer's first byte lies in the file
    bool fileEnded_ = false;
    bool textEnded_ = false;
    bool inLine_ = false;  // a piece of the current line has been given
};

}  // namespace kov
