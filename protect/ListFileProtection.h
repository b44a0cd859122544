#pragma once

#include <string>

#include "platform/Platform.h"
#include "platform/SpaceReserve.h"
#include "protect/ProcessResult.h"

namespace kov {

// Masks characters 53 to 59 of every detail line of a list report (longer
// than 65 characters, starting with a digit) with 'x', copying every other
// line; every line is written with CR LF. Ends NotOpened, NoWorkCopy or
// ChangedMeanwhile (with why) when it could not do that; a read, write or
// replace error raises FileError and leaves the file as it was.
// changed, when given, receives the number of lines masked. The work
// copy keeps the drive's reserve free, as the queue file processor's does.
ProcessResult ProtectListFile(Platform& platform, const std::string& path, int* changed = nullptr,
                              const SpaceReserve& reserve = {});

}  // namespace kov
