// Content handed to the card number finder in pieces of any sizes gives the
// same finds, in the same order, as the same content handed over whole.
//
// Input: a count byte, that many piece sizes (one byte each, 0 standing for
// 256, taken in turn), then the content.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzDrive.h"
#include "util/CardNumberFinder.h"

namespace {

struct Find {
    std::uint64_t offset;
    kov::TextEncoding encoding;
    std::string brand;
    std::string masked;

    bool operator==(const Find&) const = default;
};

std::vector<Find> FindsIn(const std::uint8_t* content, std::size_t size, const std::vector<std::size_t>& pieces) {
    std::vector<Find> finds;
    kov::CardNumberFinder finder([&](const kov::CardFind& find) {
        finds.push_back({find.offset, find.encoding, find.number.brand, find.number.masked});
    });
    std::size_t at = 0;
    for (std::size_t i = 0; at < size; ++i) {
        const std::size_t piece = std::min(pieces[i % pieces.size()], size - at);
        finder.Feed(content + at, piece);
        at += piece;
    }
    finder.Finish();
    return finds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t count = std::min<std::size_t>(data[0] % 16 + 1, size - 1);
    std::vector<std::size_t> pieces;
    for (std::size_t i = 1; i <= count; ++i) pieces.push_back(data[i] == 0 ? 256 : data[i]);
    if (pieces.empty()) pieces.push_back(1);
    const std::uint8_t* content = data + 1 + count;
    const std::size_t contentSize = size - 1 - count;
    kovfuzz::Require(FindsIn(content, contentSize, pieces) == FindsIn(content, contentSize, {contentSize + 1}),
                     "the same finds in pieces as whole");
    return 0;
}
