#pragma once

#include <cstdint>
#include <string>

#include "platform/Priority.h"

namespace kov {

// systemd connects a service's standard output and error to the journal and
// names that stream in JOURNAL_STREAM as "DEVICE:INODE" (systemd.exec(5)).
// True when value names the stream of that device and inode: output the
// service passed on elsewhere (a pipe, a file) is not the journal's.
bool JournalStreamNames(const std::string& value, std::uint64_t device, std::uint64_t inode);

// The text with each of its lines begun by "<N>", N the priority, which the
// journal takes as the line's priority and removes (sd-daemon(3)).
std::string WithPriorityPrefixes(const std::string& text, Priority priority);

}  // namespace kov
