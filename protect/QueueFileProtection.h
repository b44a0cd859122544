#pragma once

#include <string>

#include "platform/Platform.h"
#include "platform/SpaceReserve.h"
#include "protect/ProcessResult.h"
#include "protect/KeyRotation.h"

namespace kov {

// Rewrites a queue file record by record through its work copy: each card
// record not yet protected gets the middle of its card number enciphered
// under the next key of the rotation and the key's letter at byte 121; each
// 210 record still in the clear gets its 60-character field enciphered under
// the first key. The first record starting with 0x1A ends the file; a
// trailing piece shorter than a record is kept as it is. Ends NotOpened,
// NoWorkCopy or ChangedMeanwhile (with why) when it could not do that; a
// read, write or replace error raises FileError and leaves the file as it
// was. changed, when given, receives the number of records changed. A
// file whose work copy would eat into the drive's reserve ends NoWorkCopy
// with NoSpace and stays for the next run.
ProcessResult ProtectQueueFile(Platform& platform, KeyRotation& keys, const std::string& path, int* changed = nullptr,
                               const SpaceReserve& reserve = {});

}  // namespace kov
