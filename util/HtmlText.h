#pragma once

#include <string>

namespace kov {

// The text as HTML element or attribute content, whatever bytes a name from
// the drive holds: & < > " ' as character references, control bytes
// written out as the log writes them (\n, \r, \t, else \x1B), valid UTF-8
// kept as it is, and each byte that is not part of a valid UTF-8 sequence
// as the character of the same number, as if the byte were Latin-1.
std::string HtmlText(const std::string& text);

}  // namespace kov
