/*
 * Compares names byte by byte with only ASCII letters folded; other bytes must match exactly.
 */
#include "util/NameCompare.h"

#include <algorithm>

namespace kov {

std::string Folded(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = FoldCase(c);
    return folded;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal gets no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldCase(x) == FoldCase(y);
           });
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

bool LessIgnoreCase(std::string_view a, std::string_view b) {
    // Unsigned, so that bytes from 0x80 sort after ASCII even where char is signed.
    const auto folded = [](char c) { return static_cast<unsigned char>(FoldCase(c)); };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (folded(a[i]) != folded(b[i])) return folded(a[i]) < folded(b[i]);
    if (a.size() != b.size()) return a.size() < b.size();
    // Reached only when the names differ at most in case: "A" then comes before "a".
    return a < b;
}

}  // namespace kov
