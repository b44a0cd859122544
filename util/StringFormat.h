#pragma once

#include <string>

namespace kov {

// printf-style formatting into a string, for texts kept as format strings.
std::string StringFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kov
