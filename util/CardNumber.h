#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kov {

// A card number as a report may show it: never the whole number.
struct CardNumber {
    const char* brand;
    std::string masked;  // the first six and the last four digits, '*' between
};

// The digits (13 to 19 of them, nothing else) as a card number: they pass
// the Luhn check and carry a major brand's issuer prefix.
std::optional<CardNumber> RecogniseCardNumber(std::string_view digits);

}  // namespace kov
