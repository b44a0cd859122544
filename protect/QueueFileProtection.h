#pragma once

#include <cstdint>
#include <string>

#include "platform/Platform.h"
#include "platform/SpaceReserve.h"
#include "protect/ProcessResult.h"
#include "protect/KeyRotation.h"

namespace kov {

// What the rewrite of a queue file changed: the records protected, and the
// file's size before and after. The size shrinks when bytes follow the
// record that ends the file: they are left out.
struct QueueFileChanges {
    int records = 0;
    std::int64_t sizeBefore = 0;
    std::int64_t sizeAfter = 0;
};

// Rewrites a queue file record by record through its work copy: each card
// record not yet protected gets the middle of its card number enciphered
// under the next key of the rotation and the key's letter at byte 121; each
// 210 record still in the clear gets its 60-character field enciphered under
// the first key. The first record starting with 0x1A ends the file; a
// trailing piece shorter than a record is kept as it is. Ends NotOpened,
// NoWorkCopy or ChangedMeanwhile (with why) when it could not do that; a
// read, write or replace error raises FileError and leaves the file as it
// was. changes, when given, receives what the rewrite changed. A file
// whose work copy would eat into the drive's reserve ends NoWorkCopy with
// NoSpace and stays for the next run.
ProcessResult ProtectQueueFile(Platform& platform, KeyRotation& keys, const std::string& path,
                               QueueFileChanges* changes = nullptr, const SpaceReserve& reserve = {});

}  // namespace kov
