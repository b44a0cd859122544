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
            if (digit > 9) digit -= 9;
        }
        sum += digit;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

}  // namespace

std::optional<CardNumber> RecogniseCardNumber(std::string_view digits) {
    if (digits.size() < 13 || digits.size() > 19) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    if (!PassesLuhnCheck(digits)) return std::nullopt;
    const char* brand = CardBrandOf(digits);
    if (!brand) return std::nullopt;
    std::string masked(digits);
    for (std::size_t i = 6; i + 4 < masked.size(); ++i) masked[i] = '*';
    return CardNumber{brand, masked};
}

}  // namespace kov
