/*
 * Matches a journal stream's name against a device and inode, and marks lines of text with their
 * priority.
 */
#include "platform/JournalStream.h"

#include <charconv>

namespace kov {
namespace {

// Reads the decimal number at the front of text into number and moves past it.
bool TakeNumber(std::string_view& text, std::uint64_t& number) {
    // An unsigned target takes no minus sign, and from_chars skips no blanks; a number too large
    // for 64 bits is an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

}  // namespace

bool JournalStreamNames(const std::string& value, std::uint64_t device, std::uint64_t inode) {
    std::string_view text = value;
    std::uint64_t namedDevice = 0, namedInode = 0;
    if (!TakeNumber(text, namedDevice) || !text.starts_with(':')) return false;
    text.remove_prefix(1);
    // Text left after the inode refuses the value: 8:12 names device 8 and inode 12, 8:12x names
    // nothing.
    return TakeNumber(text, namedInode) && text.empty() && namedDevice == device && namedInode == inode;
}

std::string WithPriorityPrefixes(const std::string& text, Priority priority) {
    const std::string prefix = "<" + std::to_string(static_cast<int>(priority)) + ">";
    std::string prefixed;
    bool lineStart = true;
    for (const char c : text) {
        // The prefix waits for a line's first character, so a final newline adds no empty prefixed
        // line.
        if (lineStart) prefixed += prefix;
        prefixed += c;
        lineStart = c == '\n';
    }
    return prefixed;
}

}  // namespace kov
