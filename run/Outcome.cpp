#include "run/Outcome.h"

namespace kov {

Outcome FollowedByScan(Outcome run, const Outcome& scan) {
    run.status = MoreUrgent(run.status, scan.status);
    run.errors.insert(run.errors.end(), scan.errors.begin(), scan.errors.end());
    run.skipped.insert(run.skipped.end(), scan.skipped.begin(), scan.skipped.end());
    run.lostLogEntries += scan.lostLogEntries;
    run.scan = scan.scan;
    return run;
}

}  // namespace kov
