#pragma once

#include <functional>
#include <string>
#include <vector>

#include "jobs/FileChanges.h"
#include "log/ActivityLog.h"
#include "platform/Platform.h"
#include "platform/SpaceReserve.h"
#include "protect/DepositBatchRip.h"
#include "protect/KeyRotation.h"

namespace kov {

// A file, member or folder the run left undone, and why, in words a POS
// administrator knows ("held by another program").
struct RunProblem {
    std::string where;
    std::string reason;
};

// The run counters: only ever increased, by each job once at its end. Beside
// them, what went wrong: errors (a file the job took and failed on) and
// skipped items (what it refused to touch, such as a link), for the outcome.
struct RunCounters {
    int archives = 0;
    int files = 0;
    // Files and members a file error ended; each is among the errors too.
    int fileErrors = 0;
    std::vector<RunProblem> errors;
    std::vector<RunProblem> skipped;
};

// What a folder job works with.
struct JobContext {
    Platform& platform;
    ActivityLog& log;
    KeyRotation& keys;
    RunCounters& counters;
    // Tells the operator of a file error that ended one file or member (and
    // of a read error that the deposit batch rip caught): the error box in
    // the dialog, standard error in the unattended run.
    FileErrorReporter reportFileError;
    // When set, told what each processed file or member changed, for a dry
    // run to show.
    std::function<void(const std::string& where, const FileChanges& changes)> reportChanges = nullptr;
    // What every work copy and extraction leaves free on the drive.
    SpaceReserve reserve = {};
    // The host folder the program keeps its state in, where the run lock
    // of a run that changes the drive is held too, and the scan's private
    // copies of archives inside archives; empty for none.
    std::string stateFolder = {};
};

}  // namespace kov
