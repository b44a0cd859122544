/*
 * Sorts failures into the few reasons a report gives, then turns a reason into its code. The two
 * ReasonOf overloads take what a failed open or listing left and what went wrong inside content;
 * ReasonCode turns either result into text.
 */
#include "verify/UnreadReason.h"

namespace kov {

const char* ReasonCode(UnreadReason reason) {
    switch (reason) {
    case UnreadReason::Permission: return "permission";
    case UnreadReason::Link: return "link";
    case UnreadReason::Held: return "held";
    case UnreadReason::Encrypted: return "encrypted";
    case UnreadReason::UnsupportedMethod: return "unsupported_method";
    case UnreadReason::Damaged: return "damaged";
    case UnreadReason::TooDeep: return "too_deep";
    case UnreadReason::TooLarge: return "too_large";
    case UnreadReason::Other: return "other";
    }
    // Reached just by a value outside the cases above; a new reason without a case would read
    // "other" too.
    return "other";
}

UnreadReason ReasonOf(const IoStatus& status) {
    switch (status.code()) {
    case IoStatus::Code::NoPermission: return UnreadReason::Permission;
    case IoStatus::Code::Link: return UnreadReason::Link;
    case IoStatus::Code::Held:
    case IoStatus::Code::OpenForWriting: return UnreadReason::Held;
    // Statuses with no reason of their own, such as Missing, end here.
    default: return UnreadReason::Other;
    }
}

UnreadReason ReasonOf(ContentFault fault) {
    switch (fault) {
    case ContentFault::Encrypted: return UnreadReason::Encrypted;
    case ContentFault::UnsupportedMethod: return UnreadReason::UnsupportedMethod;
    case ContentFault::Damaged: return UnreadReason::Damaged;
    case ContentFault::TooLarge: return UnreadReason::TooLarge;
    case ContentFault::Unreadable: return UnreadReason::Other;
    }
    return UnreadReason::Other;
}

}  // namespace kov
