#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "util/NameDecoding.h"

struct zip;

namespace kov {

// One ZIP archive opened for reading only, member by member, through the
// platform; it never writes. For looking into archives without unpacking
// them anywhere.
class ZipReader {
public:
    struct Member {
        std::string name;  // as stored
        bool isFolder = false;
        // How its name's bytes read: code page 437 unless marked UTF-8.
        NameCoding nameCoding = NameCoding::Utf8OrAnsi;
    };
    // Takes each piece of a member's content in order.
    using PieceSink = std::function<void(const unsigned char* data, std::size_t size)>;
    // How a member's read ended.
    enum class Fault { None, Encrypted, UnsupportedMethod, Damaged, Unreadable };
    struct Read {
        Fault fault = Fault::None;
        std::string reason;  // in plain words, empty when read whole
    };

    explicit ZipReader(Platform& platform);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Empty when the archive opened; else why not, in plain words.
    std::string Open(const std::string& path);
    std::vector<Member> Members() const;
    // Hands the member's content to sink: read whole with its checksum
    // matched, or why not (encrypted, a method this build cannot
    // decompress, damaged, the archive's file not readable).
    Read ReadMember(std::size_t index, const PieceSink& sink);

private:
    Platform& platform_;
    zip* archive_ = nullptr;
};

}  // namespace kov
