#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/File.h"

namespace kov {

// Buffered output to an open file. Text lines are written with CR LF.
class BufferedWriter {
public:
    explicit BufferedWriter(File& file, std::size_t bufferSize = 1 << 20);

    void Write(const char* data, std::size_t size);
    void WriteLine(std::string_view line);
    // Writes what is buffered, then goes on writing at offset.
    void Seek(std::int64_t offset);
    // Writes what is buffered, forces it onto the disk and closes the file.
    void Finish();

private:
    void Flush();

    File& file_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

}  // namespace kov
