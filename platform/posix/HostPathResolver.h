#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/DriveMap.h"

namespace kov {

// A drive-letter path taken apart: the upper-case drive letter and the
// components after the root, '\' and '/' both separating.
struct DrivePath {
    char drive = 0;
    std::vector<std::string> components;
};

// Empty when the path is malformed: no drive, or a "." or ".." component that
// would leave the drive.
std::optional<DrivePath> ParseDrivePath(const std::string& path);

// The first entry of the listing equal to name ignoring case, in name order.
std::optional<std::string> MatchIgnoringCase(const std::vector<std::string>& entries, const std::string& name);

// The host path with each component as written, whether it exists or not.
std::optional<std::string> LiteralHostPath(const DriveMap& map, const std::string& path);

// The host path behind a drive-letter path, following links, for what only
// looks (the search). Each component is looked up ignoring case: the exact
// name first, else the first case-insensitive match in name order; what does
// not exist yet is kept as written. Empty when the drive is not mapped or the
// path is malformed.
std::optional<std::string> ResolveHostPath(const DriveMap& map, const std::string& path);

}  // namespace kov
