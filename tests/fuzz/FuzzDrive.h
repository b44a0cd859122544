#pragma once

#include <string>
#include <string_view>

#include "tests/support/TempDrive.h"

namespace kovfuzz {

// The drive every input of a fuzz target is tried on: a temporary folder
// mapped as C: with the real platform, kept for the whole process. Put it
// on a memory file system (TMPDIR=/dev/shm) and syncs cost nothing.
kovtest::TempDrive& Drive();

// The bytes of an input as a string.
inline std::string Text(const unsigned char* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Ends the run with the property that failed, so the fuzzer keeps the input
// that broke it.
void Require(bool holds, std::string_view property);

}  // namespace kovfuzz
