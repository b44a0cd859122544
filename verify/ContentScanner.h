#pragma once

#include <cstddef>
#include <vector>

#include "util/CardNumberFinder.h"

namespace kov {

// Reports each card number in content handed over piece by piece. With the
// queue layout, each card record's card field is judged as the fixed field
// it is, blanks before and after trimmed (whatever digits follow it in the
// record); a field whose record carries a key letter is a find only when it
// still holds the number in the clear.
class ContentScanner {
public:
    ContentScanner(bool queueLayout, CardNumberFinder::FindHandler onFind);

    void Feed(const unsigned char* data, std::size_t size);
    void Finish();

private:
    void ScanRecords();

    const bool queueLayout_;
    CardNumberFinder::FindHandler onFind_;
    CardNumberFinder finder_;
    std::vector<unsigned char> records_;  // whole records waiting, for the queue layout
    std::uint64_t recordsOffset_ = 0;
};

}  // namespace kov
