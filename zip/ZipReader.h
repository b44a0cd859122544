#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Platform.h"
#include "util/NameDecoding.h"
#include "zip/ContentStream.h"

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

    explicit ZipReader(Platform& platform);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Reads the archive in file, which stays open, and is the caller's, for
    // as long as the reader lives. Empty when the archive opened; else why
    // not, in plain words.
    std::string Open(File& file);
    std::vector<Member> Members() const;
    // The member's content, no more than its stated size, its checksum
    // checked at its end. Throws UnreadableContent when it cannot be read
    // whole: encrypted, packed by a method this program lacks, likely a ZIP
    // bomb (refused before a byte is read), damaged, cut short.
    std::unique_ptr<ContentStream> OpenMember(std::size_t index);

private:
    Platform& platform_;
    zip* archive_ = nullptr;
};

}  // namespace kov
