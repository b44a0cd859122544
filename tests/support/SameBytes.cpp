/*
 * Finds the first byte where two texts part and describes it in a failure message. Both excerpts
 * are cut around the same offset, so they can be read against each other.
 */
#include "tests/support/SameBytes.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace kovtest {
namespace {

constexpr std::size_t kBefore = 16;
constexpr std::size_t kAfter = 32;

// The bytes around offset, quoted, with anything unprintable escaped.
std::string Window(std::string_view bytes, std::size_t offset) {
    // Offset 100 shows bytes 84 to 131. Near the start the window begins at 0, as the unsigned
    // subtraction would wrap.
    const std::size_t begin = offset > kBefore ? offset - kBefore : 0;
    const std::size_t end = std::min(bytes.size(), offset + kAfter);
    std::string shown = begin > 0 ? "..." : "";
    shown += '"';
    for (std::size_t i = begin; i < end; ++i) {
        // As unsigned char, byte 0xE9 prints as \xE9; a negative char would widen to eight hex
        // digits and overrun the four characters that escaped has room for.
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\\' || c == '"') {
            shown += '\\';
            shown += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    shown += '"';
    if (end < bytes.size()) shown += "...";
    return shown;
}

}  // namespace

::testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected) {
    // Given both ends, mismatch stops at the shorter text, so a text that is a prefix of the other
    // differs at its own length.
    const auto differ = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (differ.first == actual.end() && differ.second == expected.end()) return ::testing::AssertionSuccess();
    const auto offset = static_cast<std::size_t>(differ.first - actual.begin());
    return ::testing::AssertionFailure() << "first difference at byte " << offset << " (" << actual.size()
                                         << " bytes, " << expected.size() << " expected)\n  actual:   "
                                         << Window(actual, offset) << "\n  expected: " << Window(expected, offset);
}

}  // namespace kovtest
