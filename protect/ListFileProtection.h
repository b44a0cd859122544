#pragma once

#include <string>

#include "platform/Platform.h"

namespace kov {

// Masks characters 53 to 59 of every detail line of a list report (longer
// than 65 characters, starting with a digit) with 'x', copying every other
// line; every line is written with CR LF. Returns 0, 1 when the file cannot
// be opened, 2 when the work copy cannot be made, kFileChangedMeanwhile when
// another program changed it meanwhile; a read, write or replace
// error raises FileError and leaves the file as it was.
// changed, when given, receives the number of lines masked.
int ProtectListFile(Platform& platform, const std::string& path, int* changed = nullptr);

}  // namespace kov
