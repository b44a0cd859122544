/*
 * Unpacks gzip content on demand: Read draws packed bytes through TakeInput, inflates them
 * straight into the caller's memory and returns once some have come out. Unused input and the end
 * of a member carry over between calls, so the next call decides from the bytes that follow
 * whether another member begins. Running totals of both sides feed the bomb check on each piece.
 */
#include "zip/GzipStream.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <string>

#include "zip/ExpansionBound.h"

namespace kov {
namespace {

constexpr std::size_t kInputSize = 64 << 10;
// 15: deflate's largest window; +16: a gzip header and trailer around it.
constexpr int kGzipWindowBits = 15 + 16;

std::string Damaged(const z_stream& stream) {
    return std::string("damaged: its gzip stream ") + (stream.msg ? stream.msg : "cannot be unpacked");
}

}  // namespace

GzipStream::GzipStream(ContentStream& packed)
    : packed_(packed), stream_(std::make_unique<z_stream>()), input_(kInputSize) {
    // make_unique has zeroed the z_stream, which zlib reads as its default allocator and no input
    // yet.
    if (inflateInit2(stream_.get(), kGzipWindowBits) != Z_OK) throw std::bad_alloc();
}

GzipStream::~GzipStream() { inflateEnd(stream_.get()); }

bool GzipStream::Starts(const unsigned char* head, std::size_t size) {
    // The gzip magic and deflate, its one method.
    return size >= 3 && head[0] == 0x1f && head[1] == 0x8b && head[2] == 8;
}

// Refills the input when it is used up; false at the end of the packed content.
bool GzipStream::TakeInput() {
    if (stream_->avail_in > 0) return true;
    if (packedEnded_) return false;
    const std::size_t got = packed_.Read(input_.data(), input_.size());
    if (got == 0) {
        packedEnded_ = true;
        return false;
    }
    packedRead_ += got;
    stream_->next_in = input_.data();
    stream_->avail_in = static_cast<uInt>(got);
    return true;
}

std::size_t GzipStream::Read(unsigned char* data, std::size_t size) {
    z_stream& stream = *stream_;
    stream.next_out = data;
    // zlib counts in 32 bits; the cap keeps a larger size from being cut to its low bits.
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    const uInt wanted = stream.avail_out;
    // inflate may use up input, such as a header, and yield nothing. Returning 0 then would tell
    // the caller that the content has ended.
    while (stream.avail_out == wanted) {
        const bool more = TakeInput();
        if (memberEnded_) {
            if (!more) return 0;
            // Another member joined on, or padding of zero bytes; anything
            // else would be content nobody reads.
            if (stream.next_in[0] == 0) {
                while (stream.avail_in > 0 && stream.next_in[0] == 0) {
                    ++stream.next_in;
                    --stream.avail_in;
                }
                // Padding may run on past this buffer, so more input is asked for first.
                continue;
            }
            if (stream.next_in[0] != 0x1f)
                throw UnreadableContent(ContentFault::Damaged, "damaged: other data follows its gzip stream");
            inflateReset(&stream);
            memberEnded_ = false;
        }
        if (!more) throw UnreadableContent(ContentFault::Damaged, "damaged: its gzip stream is cut short");
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_MEM_ERROR) throw std::bad_alloc();
        // Z_BUF_ERROR is let through: it means only that no progress was possible in this round.
        if (result == Z_DATA_ERROR || result == Z_NEED_DICT || result == Z_STREAM_ERROR)
            throw UnreadableContent(ContentFault::Damaged, Damaged(stream));
        if (result == Z_STREAM_END) memberEnded_ = true;
    }
    const std::size_t got = wanted - stream.avail_out;
    unpacked_ += got;
    // Input still waiting does not count: of 64 KiB read with 10 KiB left, 54 KiB were used.
    const std::uint64_t packed = packedRead_ - stream.avail_in;
    if (IsLikelyBomb(unpacked_, packed))
        throw UnreadableContent(ContentFault::TooLarge, LikelyBombReason("gzip", unpacked_, packed));
    return got;
}

}  // namespace kov
