#pragma once

#include <string>

namespace kov {

// The text as a JSON string, quotes included, always valid JSON whatever
// bytes a name from the drive holds: '"' and '\' escaped, control bytes as
// \u00XX, valid UTF-8 kept as it is, and each byte that is not part of a
// valid UTF-8 sequence as \u00XX (the character of the same number, as if
// the byte were Latin-1).
std::string JsonString(const std::string& text);

}  // namespace kov
