#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/CardNumberFinder.h"

namespace kov {

// The card numbers the finder sees in a short text, such as a name.
std::vector<CardFind> CardNumbersIn(std::string_view text);

// The text with each card number in it masked where it stands, as the
// finder's masked form shows it: the digits after the first six and before
// the last four become '*', whatever separates its groups stays.
std::string MaskedCardNumbers(std::string_view text);

}  // namespace kov
