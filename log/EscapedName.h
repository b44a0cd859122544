#pragma once

#include <string>

namespace kov {

// A name from the drive as the log and the screen show it: every control
// byte is written as an escape (\n, \r, \t, else \x1B), so a name cannot
// end a line, start one of its own or drive a terminal, and a card number
// in it is masked (first six and last four digits). Other bytes stay as
// they are.
std::string EscapedName(const std::string& name);

}  // namespace kov
