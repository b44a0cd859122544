#pragma once

#include "platform/IoStatus.h"
#include "zip/ContentStream.h"

namespace kov {

// Why the scan could not read a folder, a file or a member, as a code the
// reports give beside the reason in words, for whoever sorts them.
enum class UnreadReason {
    Permission,
    Link,
    Held,  // another program holds it or has it open for writing
    Encrypted,
    UnsupportedMethod,
    Damaged,
    TooDeep,
    TooLarge,
    Other,  // gone since it was listed, no plain file, or the system's own message
};

// The code as the JSON report writes it: "permission", "unsupported_method".
const char* ReasonCode(UnreadReason reason);
// The reason for a failed open or listing.
UnreadReason ReasonOf(const IoStatus& status);
// The reason for content that could not be read (on).
UnreadReason ReasonOf(ContentFault fault);

}  // namespace kov
