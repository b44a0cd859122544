#pragma once

#include <string_view>

namespace kov {

// The brand whose issuer prefixes and number lengths the digits fit; null
// when no major brand issues such a number.
const char* CardBrandOf(std::string_view digits);

}  // namespace kov
