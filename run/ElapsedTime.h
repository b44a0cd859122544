#pragma once

#include <cstdint>
#include <string>

namespace kov {

// A span of whole seconds as "%D %H:%M:%S": days without leading zeros, then
// hours, minutes and seconds of two digits (125 -> "0 00:02:05"). A negative
// span, from a clock set back during the run, reads as no time at all.
std::string FormatElapsedTime(std::int64_t seconds);

}  // namespace kov
