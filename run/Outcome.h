#pragma once

#include <optional>
#include <vector>

#include "jobs/JobContext.h"
#include "run/ExitStatus.h"

namespace kov {

// What a verification scan read and found.
struct ScanTotals {
    int clearNumbers = 0;
    int itemsWithFinds = 0;
    int filesScanned = 0;
    int membersScanned = 0;
    int unreadable = 0;
};

// What one run did: its exit status, what it processed, and what it left
// undone with the reason for each.
struct Outcome {
    ExitStatus status = ExitStatus::AllDone;
    int archives = 0;
    int files = 0;
    std::vector<RunProblem> errors;
    std::vector<RunProblem> skipped;
    // Entries the activity log could not take.
    int lostLogEntries = 0;
    // The scan's totals, when the run ended with one.
    std::optional<ScanTotals> scan;
    // When the program began and ended the run.
    LocalTime started;
    LocalTime ended;
};

// A run followed by the scan that checks it: the more urgent status, the
// run's counts, the problems of both and the scan's totals.
Outcome FollowedByScan(Outcome run, const Outcome& scan);

}  // namespace kov
