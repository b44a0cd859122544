/*
 * Judges from two byte counts whether content unpacks too far beyond its packed size, and words
 * the refusal given for it.
 */
#include "zip/ExpansionBound.h"

#include "util/StringFormat.h"

namespace kov {
namespace {

constexpr std::uint64_t kBombRatio = 200;
constexpr std::uint64_t kBombFloor = 64 << 20;

// Rounds up, so a single packed byte reads as 1 MB, not 0.
unsigned long long MbUp(std::uint64_t bytes) { return (bytes + (1 << 20) - 1) >> 20; }

}  // namespace

bool IsLikelyBomb(std::uint64_t size, std::uint64_t packedSize) {
    // size > packedSize * kBombRatio, with no product to overflow.
    return size > kBombFloor && (size - 1) / kBombRatio >= packedSize;
}

std::string LikelyBombReason(const char* kind, std::uint64_t size, std::uint64_t packedSize) {
    return StringFormat("likely a %s bomb (%llu MB from %llu MB packed)", kind, MbUp(size), MbUp(packedSize));
}

}  // namespace kov
