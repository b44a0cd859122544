#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Platform.h"

namespace kov {

// How much of a drive the program leaves free, so that the POS can go on
// writing while a run works: the amount the settings name, else 5% of the
// file system and at most 256 MiB.
class SpaceReserve {
public:
    SpaceReserve() = default;
    static SpaceReserve Fixed(std::int64_t bytes);

    std::int64_t Of(const DiskSpace& space) const;
    // Whether an amount was named, rather than the default rule.
    bool IsNamed() const { return fixed_.has_value(); }

private:
    std::optional<std::int64_t> fixed_;
};

// Why a file of needed bytes may not be written into folder, in words a POS
// administrator knows ("not enough free space (needs 8192 MB, 200 MB free,
// 128 MB kept in reserve)"): it would eat into the reserve. Nothing when it
// fits, or when the platform cannot tell; the write itself then finds out.
std::optional<std::string> NoRoomFor(Platform& platform, const std::string& folder, std::int64_t needed,
                                     const SpaceReserve& reserve);

}  // namespace kov
