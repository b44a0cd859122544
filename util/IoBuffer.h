#pragma once

#include <cstddef>

namespace kov {

// Memory for moving a file's bytes: page-aligned and left uninitialised, so
// that a small file touches only the pages it needs. A released buffer's
// memory is kept for the next buffer of the same size: fresh memory costs a
// page fault for every page touched (on a virtual machine, more than the
// copying it is used for), and a run moves one file after another.
class IoBuffer {
public:
    explicit IoBuffer(std::size_t size);
    ~IoBuffer();
    IoBuffer(const IoBuffer&) = delete;
    IoBuffer& operator=(const IoBuffer&) = delete;

    char* Data() { return data_; }
    std::size_t Size() const { return size_; }

private:
    std::size_t size_;
    char* data_;
};

}  // namespace kov
