/*
 * Weighs a file's size against the free space less the reserve, and words the refusal when it does
 * not fit. The reserve is worked out anew from the DiskSpace of each call unless a fixed amount
 * was named.
 */
#include "platform/SpaceReserve.h"

#include <algorithm>

#include "util/StringFormat.h"

namespace kov {
namespace {

constexpr std::int64_t kMiB = 1 << 20;
constexpr std::int64_t kDefaultPercent = 5;
constexpr std::int64_t kDefaultCeiling = 256 * kMiB;

// Whole MB, needs rounded up and room rounded down, so that a refusal never
// reads as if the file fitted.
long long MbUp(std::int64_t bytes) { return static_cast<long long>((bytes + kMiB - 1) / kMiB); }
long long MbDown(std::int64_t bytes) { return static_cast<long long>(bytes / kMiB); }

}  // namespace

SpaceReserve SpaceReserve::Fixed(std::int64_t bytes) {
    SpaceReserve reserve;
    reserve.fixed_ = bytes;
    return reserve;
}

std::int64_t SpaceReserve::Of(const DiskSpace& space) const {
    if (fixed_) return *fixed_;
    // A file system of 2560 MiB keeps about 128 MiB; above about 5 GiB the ceiling of 256 MiB
    // applies.
    return std::min(space.total / 100 * kDefaultPercent, kDefaultCeiling);
}

std::optional<std::string> NoRoomFor(Platform& platform, const std::string& folder, std::int64_t needed,
                                     const SpaceReserve& reserve) {
    const std::optional<DiskSpace> space = platform.FreeSpace(folder);
    if (!space) return std::nullopt;
    const std::int64_t kept = reserve.Of(*space);
    // The right side is negative when less than the reserve is free, so even a file of 0 bytes is
    // then refused.
    if (needed <= space->available - kept) return std::nullopt;
    return StringFormat("not enough free space (needs %lld MB, %lld MB free, %lld MB kept in reserve)", MbUp(needed),
                        MbDown(std::max<std::int64_t>(space->available, 0)), MbUp(kept));
}

}  // namespace kov
