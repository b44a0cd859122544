#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "zip/ContentStream.h"

struct z_stream_s;

namespace kov {

// What a gzip stream (.gz, the outer layer of a .tgz) unpacks to, one member
// after another when several were joined. Throws UnreadableContent when the
// stream is damaged, cut short, followed by other data, or unpacks to more
// than a likely bomb would (more than 200 times what was read of it, and
// more than 64 MiB), which stops it there.
class GzipStream : public ContentStream {
public:
    explicit GzipStream(ContentStream& packed);
    ~GzipStream() override;
    GzipStream(const GzipStream&) = delete;
    GzipStream& operator=(const GzipStream&) = delete;

    std::size_t Read(unsigned char* data, std::size_t size) override;

    // Whether content starting with head is a gzip stream.
    static bool Starts(const unsigned char* head, std::size_t size);

private:
    bool TakeInput();

    ContentStream& packed_;
    std::unique_ptr<z_stream_s> stream_;
    std::vector<unsigned char> input_;
    std::uint64_t packedRead_ = 0;
    std::uint64_t unpacked_ = 0;
    bool packedEnded_ = false;
    bool memberEnded_ = false;
};

}  // namespace kov
