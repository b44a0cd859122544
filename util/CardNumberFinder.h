#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "util/CardNumber.h"

namespace kov {

enum class TextEncoding { Bytes, Utf16LE };

struct CardFind {
    std::uint64_t offset = 0;  // of the number's first digit, from the start of the content
    TextEncoding encoding = TextEncoding::Bytes;
    CardNumber number;
    const char* note = nullptr;  // why a find the content claims to be protected is one, when it is
};

inline constexpr const char* kClearDespiteKeyLetter = "key letter present but field in the clear";

// Finds card numbers in content handed over piece by piece, whatever the
// pieces' sizes: a run of 12 to 19 digits that is no part of a longer run,
// or groups of digits in a form cards print (4-4-4-4, 4-6-5, ...) joined by
// single spaces, dashes or non-breaking spaces, never in a table of 4-digit
// codes. Single-byte text (and binary content, byte by byte) and
// UTF-16LE text at either byte alignment are searched at once. Memory stays
// the same whatever the content's size.
class CardNumberFinder {
public:
    using FindHandler = std::function<void(const CardFind&)>;

    explicit CardNumberFinder(FindHandler onFind);
    ~CardNumberFinder();
    CardNumberFinder(const CardNumberFinder&) = delete;
    CardNumberFinder& operator=(const CardNumberFinder&) = delete;

    void Feed(const unsigned char* data, std::size_t size);
    // The content has ended: a number at its very end is reported now.
    void Finish();

private:
    class DigitRuns;

    bool AllIdle() const;
    void Step(unsigned char byte, std::uint64_t position);

    FindHandler onFind_;
    std::unique_ptr<DigitRuns> bytes_;
    std::unique_ptr<DigitRuns> utf16Even_;
    std::unique_ptr<DigitRuns> utf16Odd_;
    std::uint64_t position_ = 0;
    unsigned char previous_ = 0;
};

}  // namespace kov
