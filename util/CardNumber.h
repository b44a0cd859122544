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

// The digits (12 to 19 of them, nothing else) as a card number: they pass
// the Luhn check and carry an issuer prefix of a brand that issues numbers
// of their length.
std::optional<CardNumber> RecogniseCardNumber(std::string_view digits);

// The digits of a card field that claims to be enciphered (13 to 19 of
// them, nothing else) as the card number it still holds in the clear: no
// enciphered field reads as digits, so any that pass the Luhn check are
// one, of a known issuer or not.
std::optional<CardNumber> RecogniseClearCardField(std::string_view digits);

}  // namespace kov
