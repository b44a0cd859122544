#pragma once

#include <memory>

#include "platform/File.h"
#include "platform/IoStatus.h"

namespace kov {

// What stands at a lock file's name. Only a plain file of the running user
// with no other name is a lock: anything else there may have been put by
// another user, to keep every run from starting.
enum class LockEntry { Lock, Link, Folder, DeviceOrPipe, FileOfAnotherUser, FileWithMoreNames };

// What an open of a lock file gives: the lock, held without sharing for as
// long as the file is open; or, for a lock, why it is not held (Held when
// another program holds it); or what stands at the name instead.
struct LockOpened {
    std::unique_ptr<File> file;
    IoStatus status;
    LockEntry entry = LockEntry::Lock;
};

}  // namespace kov
