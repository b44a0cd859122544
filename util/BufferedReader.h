#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/File.h"

namespace kov {

// Buffered input from an open file: fixed-size records for binary files, and
// lines for text files, where CR LF or LF ends a line, a lone CR is part of
// the line, and a 0x1A byte ends the input. Lines have no length limit.
class BufferedReader {
public:
    explicit BufferedReader(File& file, std::size_t bufferSize = 1 << 20);

    // Reads up to size bytes, fewer only at the end of the file; 0 at the end.
    std::size_t Read(char* out, std::size_t size);
    // The next line without its line end; false at the end of the input.
    bool ReadLine(std::string& line);

private:
    bool Fill();

    File& file_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool textEnded_ = false;
};

}  // namespace kov
