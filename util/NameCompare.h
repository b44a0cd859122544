#pragma once

#include <string>
#include <string_view>

namespace kov {

// Names compare as Windows compares file names: ASCII letters ignore case.
inline char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
// The text with its ASCII letters in lower case.
std::string Folded(std::string_view text);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
// Strict weak order ignoring case; names equal but for case keep a fixed order.
bool LessIgnoreCase(std::string_view a, std::string_view b);

}  // namespace kov
