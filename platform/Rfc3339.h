#pragma once

#include <string>

#include "platform/Platform.h"

namespace kov {

// The local time as RFC 3339, with its offset from UTC
// ("2026-12-18T07:50:21+01:00").
std::string Rfc3339(const LocalTime& time);

}  // namespace kov
