#pragma once

#include <optional>
#include <string>

namespace kov {

// Reads one line from standard input; at a terminal the prompt is shown on
// standard error and what is typed is not echoed. Empty at end of input.
std::optional<std::string> ReadSecretLine(const std::string& prompt);
bool StandardInputIsTerminal();

}  // namespace kov
