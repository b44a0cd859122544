/*
 * Goes through the bytes once, takes each run of digits whole and tests its length and Luhn sum.
 */
#include "tests/support/CardNumberScan.h"

namespace kovtest {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool PassesLuhn(std::string_view digits) {
    int sum = 0;
    bool doubled = false;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int digit = *it - '0';
        // Every second digit from the right counts double, less 9 when above 9: 7 becomes 14, then
        // 5.
        if (doubled && (digit *= 2) > 9) digit -= 9;
        sum += digit;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

std::vector<CardNumberHit> FindCardNumbers(std::string_view bytes) {
    std::vector<CardNumberHit> hits;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (!IsDigit(bytes[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < bytes.size() && IsDigit(bytes[end])) ++end;
        const std::string_view run = bytes.substr(at, end - at);
        if (run.size() >= 13 && run.size() <= 19 && PassesLuhn(run)) hits.push_back({at, std::string(run)});
        // Skipping the whole run keeps a 20-digit run from giving a hit on part of it.
        at = end;
    }
    return hits;
}

}  // namespace kovtest
