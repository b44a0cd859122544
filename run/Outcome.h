#pragma once

#include <optional>
#include <string>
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
    int unreadable = 0;      // folders, files and members not read
    std::string completeness;  // "complete", or "incomplete: " and why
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

// Two runs of one session as one outcome: the run and the scan that checks
// it, or the dialog's runs one after another. The more urgent status, the
// counts summed, the problems of both, and the later scan's totals.
Outcome FollowedBy(Outcome first, const Outcome& then);

}  // namespace kov
