#pragma once

#include <optional>
#include <string>

#include "platform/DriveMap.h"

namespace kov {

// The host path behind a drive-letter path. Each component is looked up
// ignoring case: the exact name first, else the first case-insensitive match
// in name order; what does not exist yet is kept as written. Empty when the
// drive is not mapped or the path is malformed (no drive, or a "." or ".."
// component that would leave the drive).
std::optional<std::string> ResolveHostPath(const DriveMap& map, const std::string& path);

}  // namespace kov
