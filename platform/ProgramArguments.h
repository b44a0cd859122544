#pragma once

#include <string>
#include <vector>

namespace kov {

// The arguments the program was started with, after its own name, in UTF-8.
// argc and argv are main's; a system that passes its command line otherwise
// reads it from there.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace kov
