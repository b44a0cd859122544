/*
 * Derives the UTC offset from the LocalTime alone: the wall-clock fields are counted as if they
 * were UTC, and their distance from epochSeconds is the offset.
 */
#include "platform/Rfc3339.h"

#include <chrono>

#include "util/StringFormat.h"

namespace kov {

std::string Rfc3339(const LocalTime& time) {
    using namespace std::chrono;
    const sys_days day = year{time.year} / time.month / time.day;
    const std::int64_t asIfUtc =
        duration_cast<seconds>(day.time_since_epoch()).count() + time.hour * 3600 + time.minute * 60 + time.second;
    const std::int64_t offset = (asIfUtc - time.epochSeconds) / 60;
    // The sign is printed apart: an offset of -210 minutes gives 210 here and reads -03:30.
    const std::int64_t size = offset < 0 ? -offset : offset;
    return StringFormat("%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", time.year, time.month, time.day, time.hour,
                        time.minute, time.second, offset < 0 ? '-' : '+', static_cast<int>(size / 60),
                        static_cast<int>(size % 60));
}

}  // namespace kov
