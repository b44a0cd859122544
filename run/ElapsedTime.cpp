/*
 * Splits whole seconds into days and a clock time by division and remainder, so 90061 gives "1
 * 01:01:01".
 */
#include "run/ElapsedTime.h"

#include "util/StringFormat.h"

namespace kov {

std::string FormatElapsedTime(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    return StringFormat("%lld %02d:%02d:%02d", static_cast<long long>(seconds / 86400),
                        static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                        static_cast<int>(seconds % 60));
}

}  // namespace kov
