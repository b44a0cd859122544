/*
 * Merges a later outcome into first, taken by value, whose start and end times stay as they were.
 */
#include "run/Outcome.h"

namespace kov {

Outcome FollowedBy(Outcome first, const Outcome& then) {
    first.status = MoreUrgent(first.status, then.status);
    first.archives += then.archives;
    first.files += then.files;
    first.errors.insert(first.errors.end(), then.errors.begin(), then.errors.end());
    first.skipped.insert(first.skipped.end(), then.skipped.begin(), then.skipped.end());
    first.lostLogEntries += then.lostLogEntries;
    // Without a later scan, first keeps its own totals.
    if (then.scan) first.scan = then.scan;
    return first;
}

}  // namespace kov
