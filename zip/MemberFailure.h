#pragma once

#include "zip/ContentStream.h"

namespace kov {

// Why libzip could not read a member, from its error code, in words a POS
// administrator knows.
UnreadableContent MemberFailure(int libzipCode);

}  // namespace kov
