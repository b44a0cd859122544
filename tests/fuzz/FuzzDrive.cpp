/*
 * Builds the shared fuzz drive on first use and aborts on a failed property.
 */
#include "tests/fuzz/FuzzDrive.h"

#include <cstdio>
#include <cstdlib>

namespace kovfuzz {

kovtest::TempDrive& Drive() {
    static kovtest::TempDrive drive;
    return drive;
}

void Require(bool holds, std::string_view property) {
    if (holds) return;
    // The view need not end in a zero byte, so its length is passed.
    std::fprintf(stderr, "property failed: %.*s\n", static_cast<int>(property.size()), property.data());
    std::abort();
}

}  // namespace kovfuzz
