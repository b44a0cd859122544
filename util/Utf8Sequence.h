#pragma once

#include <cstddef>
#include <string_view>

namespace kov {

// The length of the valid UTF-8 sequence at text[at], or 0 when the byte
// there starts none (a stray continuation byte, an overlong form, a
// surrogate, a code point above U+10FFFF, a sequence cut short).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

}  // namespace kov
