#pragma once

#include <string>

#include "util/FileError.h"

namespace kov {

// The file error for a failed call's GetLastError() value on path.
FileError FileErrorFromLastError(unsigned long err, const std::string& path);
// The system's own words for an error code, on one line.
std::string SystemMessage(unsigned long err);

}  // namespace kov
