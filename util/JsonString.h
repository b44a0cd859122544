#pragma once

#include <string>

namespace kov {

// The text as a JSON string, quotes included, always valid JSON whatever
// bytes a name from the drive holds: the text decoded as such a name is
// (util/NameDecoding: UTF-8, else windows-1252), '"' and '\' escaped,
// control bytes as \u00XX.
std::string JsonString(const std::string& text);

}  // namespace kov
