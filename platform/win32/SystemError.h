#pragma once

#include <string>

#include "platform/IoStatus.h"
#include "util/FileError.h"

namespace kov {

// The file error for a failed call's GetLastError() value on path.
FileError FileErrorFromLastError(unsigned long err, const std::string& path);
// Why a call failed, for its GetLastError() value.
IoStatus IoStatusFromLastError(unsigned long err);
// The system's own words for an error code, on one line.
std::string SystemMessage(unsigned long err);

}  // namespace kov
