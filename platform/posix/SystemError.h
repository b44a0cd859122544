#pragma once

#include <string>

#include "util/FileError.h"

namespace kov {

// The file error for a failed system call's errno value on path.
FileError FileErrorFromErrno(int err, const std::string& path);

}  // namespace kov
