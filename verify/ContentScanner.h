#pragma once

#include <cstddef>
#include <vector>

#include "util/CardNumberFinder.h"

namespace kov {

// Reports each card number in content handed over piece by piece. With the
// queue layout, each card record's card field is judged as the fixed field
// it is (whatever digits follow it in the record), and not at all once the
// record carries a key letter: its middle digits are enciphered then.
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
