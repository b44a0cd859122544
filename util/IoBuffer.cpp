/*
 * Supplies page-aligned buffers from a process-wide store of released blocks, and from the heap
 * when the store has none that fits. The destructor offers its block back to the store, which
 * either takes ownership or refuses.
 */
#include "util/IoBuffer.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace kov {
namespace {

constexpr std::align_val_t kPageAlignment{4096};
// Released memory kept for later buffers, at most.
constexpr std::size_t kKeptBytes = 4 << 20;

class KeptMemory {
public:
    char* Take(std::size_t size) {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Only an exact size match will do, as the buffer later returns the block under its own
        // size.
        const auto found = std::find_if(blocks_.begin(), blocks_.end(), [size](const Block& block) { return block.size == size; });
        if (found == blocks_.end()) return nullptr;
        char* data = found->data;
        bytes_ -= size;
        blocks_.erase(found);
        return data;
    }

    bool Keep(std::size_t size, char* data) {
        const std::lock_guard<std::mutex> lock(mutex_);
        // With 3 MiB kept, a block of 2 MiB is refused and the caller still owns it.
        if (bytes_ + size > kKeptBytes) return false;
        blocks_.push_back({size, data});
        bytes_ += size;
        return true;
    }

private:
    struct Block {
        std::size_t size;
        char* data;
    };
    std::mutex mutex_;
    std::vector<Block> blocks_;
    std::size_t bytes_ = 0;
};

// Never destroyed, so that a buffer released late in the program's exit
// still finds it.
KeptMemory& Kept() {
    static auto* kept = new KeptMemory;
    return *kept;
}

}  // namespace

// size_ is declared before data_, so it is already set when Take reads it.
IoBuffer::IoBuffer(std::size_t size) : size_(std::max<std::size_t>(size, 1)), data_(Kept().Take(size_)) {
    if (!data_) data_ = static_cast<char*>(::operator new[](size_, kPageAlignment));
}

IoBuffer::~IoBuffer() {
    if (!Kept().Keep(size_, data_)) ::operator delete[](data_, kPageAlignment);
}

}  // namespace kov
