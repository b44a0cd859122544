#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kovtest {

struct CardNumberHit {
    std::size_t offset = 0;
    std::string digits;
};

// Whether the digits pass the Luhn check.
bool PassesLuhn(std::string_view digits);

// Card numbers in the clear as a PCI DSS scan finds them: runs of 13 to 19
// ASCII digits, with no digit right before or after, that pass the Luhn check.
std::vector<CardNumberHit> FindCardNumbers(std::string_view bytes);

}  // namespace kovtest
