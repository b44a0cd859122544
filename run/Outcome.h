#pragma once

#include <vector>

#include "jobs/JobContext.h"
#include "run/ExitStatus.h"

namespace kov {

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
};

}  // namespace kov
