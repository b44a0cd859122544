#pragma once

#include <string>

namespace kov {

// The value of a variable of the program's environment, in UTF-8; empty
// when it is not set. Windows keeps the environment in UTF-16 and is asked
// for it so: the C library's copy is in the ANSI code page, which loses what
// it cannot show.
std::string EnvironmentVariable(const std::string& name);

}  // namespace kov
