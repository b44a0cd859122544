#pragma once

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

}  // namespace kov
