/*
 * Accepts a string as a card number only after length, character and Luhn checks, then hands back
 * a brand and a masked copy. The two public functions differ in the shortest length and in what a
 * missing brand means.
 */
#include "util/CardNumber.h"

#include "util/CardBrands.h"

namespace kov {
namespace {

bool PassesLuhnCheck(std::string_view digits) {
    int sum = 0;
    bool doubled = false;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int digit = *it - '0';
        if (doubled) {
            digit *= 2;
            // Same as adding the product's two digits: 8 doubled is 16, and 16 - 9 = 7 = 1 + 6.
            if (digit > 9) digit -= 9;
        }
        sum += digit;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

bool IsLuhnValidRun(std::string_view digits, std::size_t shortest) {
    if (digits.size() < shortest || digits.size() > 19) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    return PassesLuhnCheck(digits);
}

CardNumber Masked(std::string_view digits, const char* brand) {
    std::string masked(digits);
    // Of 16 digits, positions 6 to 11 become stars; of 12, only 6 and 7.
    for (std::size_t i = 6; i + 4 < masked.size(); ++i) masked[i] = '*';
    return CardNumber{brand, masked};
}

}  // namespace

std::optional<CardNumber> RecogniseCardNumber(std::string_view digits) {
    // Must come first: CardBrandOf reads up to six leading characters as digits without checking
    // them.
    if (!IsLuhnValidRun(digits, 12)) return std::nullopt;
    const char* brand = CardBrandOf(digits);
    if (!brand) return std::nullopt;
    return Masked(digits, brand);
}

std::optional<CardNumber> RecogniseClearCardField(std::string_view digits) {
    if (!IsLuhnValidRun(digits, 13)) return std::nullopt;
    const char* brand = CardBrandOf(digits);
    return Masked(digits, brand ? brand : "unknown issuer");
}

}  // namespace kov
