#pragma once

#include <cstddef>
#include <memory>

namespace kov {

// Memory for moving a file's bytes: page-aligned, left uninitialised, and
// grown from a small start to its full size only as a file proves large, so
// that a small file costs little and a large one moves in large pieces.
class IoBuffer {
public:
    explicit IoBuffer(std::size_t fullSize);

    char* Data() { return data_.get(); }
    std::size_t Size() const { return size_; }
    // Doubles the size, up to the full size. What the buffer held is gone.
    void Grow();

private:
    struct AlignedDelete {
        void operator()(char* memory) const;
    };
    static std::unique_ptr<char[], AlignedDelete> Allocate(std::size_t size);

    std::size_t size_;
    std::size_t fullSize_;
    std::unique_ptr<char[], AlignedDelete> data_;
};

}  // namespace kov
