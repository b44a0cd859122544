#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace kov {

// Content read once from front to back: a file, an archive member, what a
// compressed stream unpacks to.
class ContentStream {
public:
    virtual ~ContentStream() = default;
    // Up to size bytes; 0 at the end. Throws UnreadableContent when the
    // content cannot be read on, FileError when its file cannot.
    virtual std::size_t Read(unsigned char* data, std::size_t size) = 0;
};

// What kind of fault stopped content from being read.
enum class ContentFault {
    Encrypted,
    UnsupportedMethod,  // packed by a method this build cannot unpack
    Damaged,
    TooLarge,    // unpacks to more than a likely bomb would
    Unreadable,  // its file could not be read
};

// Why content could not be read (on), in words a POS administrator knows.
class UnreadableContent : public std::runtime_error {
public:
    UnreadableContent(ContentFault fault, const std::string& text) : std::runtime_error(text), fault_(fault) {}
    ContentFault fault() const { return fault_; }

private:
    ContentFault fault_;
};

}  // namespace kov
