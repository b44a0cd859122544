#pragma once

#include <sys/stat.h>

#include "platform/Platform.h"

namespace kov {

struct WriterSearch {
    bool found = false;  // another process has the file open for writing
    WritersSeen seen = WritersSeen::Every;
};

// Whether another process has file (its device and inode) open for writing,
// found as fuser finds it: every descriptor of every process in /proc that
// leads to the file, and that descriptor's access mode. Processes that end
// meanwhile are passed over; those whose descriptors may not be read (other
// users', when not run as root) are not seen, and seen tells so.
WriterSearch SearchOtherWriters(const struct stat& file);

}  // namespace kov
