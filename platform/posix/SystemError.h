#pragma once

#include <string>

#include "platform/IoStatus.h"
#include "util/FileError.h"

namespace kov {

// The file error for a failed system call's errno value on path.
FileError FileErrorFromErrno(int err, const std::string& path);
// Why a call failed, for a failed system call's errno value.
IoStatus IoStatusFromErrno(int err);

}  // namespace kov
