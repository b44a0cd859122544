#include "util/IoBuffer.h"

#include <algorithm>
#include <new>

namespace kov {
namespace {

constexpr std::size_t kStartSize = 64 * 1024;
constexpr std::align_val_t kPageAlignment{4096};

}  // namespace

IoBuffer::IoBuffer(std::size_t fullSize)
    : size_(std::min(kStartSize, std::max<std::size_t>(fullSize, 1))),
      fullSize_(std::max<std::size_t>(fullSize, 1)),
      data_(Allocate(size_)) {}

void IoBuffer::AlignedDelete::operator()(char* memory) const { ::operator delete[](memory, kPageAlignment); }

std::unique_ptr<char[], IoBuffer::AlignedDelete> IoBuffer::Allocate(std::size_t size) {
    return std::unique_ptr<char[], AlignedDelete>(static_cast<char*>(::operator new[](size, kPageAlignment)));
}

void IoBuffer::Grow() {
    if (size_ == fullSize_) return;
    size_ = std::min(size_ * 2, fullSize_);
    data_.reset();
    data_ = Allocate(size_);
}

}  // namespace kov
