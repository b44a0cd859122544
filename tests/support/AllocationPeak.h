#pragma once

#include <cstddef>

namespace kovtest {

// The most memory held from operator new at any one moment since the
// measurement began, above what was held when it began: what a test of a
// memory bound checks, with no look at the process's size. Linking this in
// replaces the test program's operator new and delete with counting ones.
class AllocationPeak {
public:
    AllocationPeak();
    std::size_t Bytes() const;

private:
    std::size_t heldAtStart_;
};

}  // namespace kovtest
