#include "util/CardBrands.h"

#include <cstdint>
#include <initializer_list>

namespace kov {
namespace {

// The number lengths a brand issues, one bit per length.
constexpr std::uint32_t Lengths(std::initializer_list<int> lengths) {
    std::uint32_t bits = 0;
    for (const int length : lengths) bits |= 1u << length;
    return bits;
}

constexpr std::uint32_t LengthsFrom(int shortest, int longest) {
    std::uint32_t bits = 0;
    for (int length = shortest; length <= longest; ++length) bits |= 1u << length;
    return bits;
}

// One range of issuer prefixes: the number's first `prefixLength` digits,
// read as a number, lie between low and high.
struct IssuerRange {
    const char* brand;
    int prefixLength;
    int low;
    int high;
    std::uint32_t lengths;
};

// The brands' published prefixes with the lengths each issues there. Narrow
// ranges come before the wide ones they sit in.
const IssuerRange kIssuerRanges[] = {
    {"Visa", 1, 4, 4, Lengths({13, 16, 19})},
    {"Mastercard", 2, 51, 55, Lengths({16})},
    {"Mastercard", 4, 2221, 2720, Lengths({16})},
    {"Mir", 4, 2200, 2204, LengthsFrom(16, 19)},
    {"American Express", 2, 34, 34, Lengths({15})},
    {"American Express", 2, 37, 37, Lengths({15})},
    {"Discover", 4, 6011, 6011, LengthsFrom(16, 19)},
    {"Discover", 3, 644, 649, LengthsFrom(16, 19)},
    {"Discover", 2, 65, 65, LengthsFrom(16, 19)},
    {"Diners Club", 3, 300, 305, LengthsFrom(14, 19)},
    {"Diners Club", 2, 36, 36, LengthsFrom(14, 19)},
    {"Diners Club", 2, 38, 39, LengthsFrom(14, 19)},
    {"JCB", 4, 3528, 3589, LengthsFrom(16, 19)},
    {"UnionPay", 2, 62, 62, LengthsFrom(16, 19)},
    {"Troy", 4, 9792, 9792, Lengths({16})},
    {"Dankort", 4, 5019, 5019, Lengths({16})},
    {"Maestro", 4, 5018, 5018, LengthsFrom(12, 19)},
    {"Maestro", 4, 5020, 5020, LengthsFrom(12, 19)},
    {"Maestro", 4, 5038, 5038, LengthsFrom(12, 19)},
    {"Maestro", 4, 5893, 5893, LengthsFrom(12, 19)},
    {"Maestro", 4, 6304, 6304, LengthsFrom(12, 19)},
    {"Maestro", 4, 6759, 6759, LengthsFrom(12, 19)},
    {"Maestro", 4, 6761, 6763, LengthsFrom(12, 19)},
    {"Maestro", 6, 676770, 676770, LengthsFrom(12, 19)},
    {"Maestro", 6, 676774, 676774, LengthsFrom(12, 19)},
};

int PrefixValue(std::string_view digits, int length) {
    int value = 0;
    for (int i = 0; i < length; ++i) value = value * 10 + (digits[static_cast<std::size_t>(i)] - '0');
    return value;
}

}  // namespace

const char* CardBrandOf(std::string_view digits) {
    const auto length = static_cast<int>(digits.size());
    for (const IssuerRange& range : kIssuerRanges) {
        if (length > 31 || (range.lengths & (1u << length)) == 0) continue;
        const int prefix = PrefixValue(digits, range.prefixLength);
        if (prefix >= range.low && prefix <= range.high) return range.brand;
    }
    return nullptr;
}

}  // namespace kov
