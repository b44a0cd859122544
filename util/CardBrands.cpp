#include "util/CardBrands.h"

namespace kov {
namespace {

// One range of issuer prefixes: the number's first `prefixLength` digits,
// read as a number, lie between low and high.
struct IssuerRange {
    const char* brand;
    int prefixLength;
    int low;
    int high;
    int minLength;
    int maxLength;
};

// The major brands' published prefixes. Narrow ranges come before the wide
// ones they sit in.
const IssuerRange kIssuerRanges[] = {
    {"Visa", 1, 4, 4, 13, 19},
    {"Mastercard", 2, 51, 55, 16, 16},
    {"Mastercard", 4, 2221, 2720, 16, 16},
    {"American Express", 2, 34, 34, 15, 15},
    {"American Express", 2, 37, 37, 15, 15},
    {"Discover", 4, 6011, 6011, 16, 19},
    {"Discover", 3, 644, 649, 16, 19},
    {"Discover", 2, 65, 65, 16, 19},
    {"Diners Club", 3, 300, 305, 14, 19},
    {"Diners Club", 2, 36, 36, 14, 19},
    {"Diners Club", 2, 38, 39, 14, 19},
    {"JCB", 4, 3528, 3589, 16, 19},
    {"UnionPay", 2, 62, 62, 16, 19},
    {"Maestro", 4, 5018, 5018, 13, 19},
    {"Maestro", 4, 5020, 5020, 13, 19},
    {"Maestro", 4, 5038, 5038, 13, 19},
    {"Maestro", 4, 5893, 5893, 13, 19},
    {"Maestro", 4, 6304, 6304, 13, 19},
    {"Maestro", 4, 6759, 6759, 13, 19},
    {"Maestro", 4, 6761, 6763, 13, 19},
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
        if (length < range.minLength || length > range.maxLength) continue;
        const int prefix = PrefixValue(digits, range.prefixLength);
        if (prefix >= range.low && prefix <= range.high) return range.brand;
    }
    return nullptr;
}

}  // namespace kov
