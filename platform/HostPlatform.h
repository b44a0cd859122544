#pragma once

#include <cstddef>
#include <memory>

#include "platform/DriveMap.h"
#include "platform/Platform.h"

namespace kov {

// The platform of the machine the program runs on. Where drive letters are
// not the system's own, the drive map says which folder each one stands for.
std::unique_ptr<Platform> MakeHostPlatform(const DriveMap& drives);

// True where drive letters are the system's own (Windows): the settings map
// none, and the program's c:\ is the machine's.
bool HostHasDriveLetters();

// The longest drive path of a folder that the walks over whole drives (the
// search, the scan of the fixed drives) go into; a deeper folder is reported
// as too long and left out. Windows lists no folder with a longer path; on
// POSIX it is the longest path the system takes in one call, and it bounds
// what a walk that deep holds.
std::size_t LongestFolderPath();

}  // namespace kov
