#pragma once

#include <functional>
#include <string>

#include "log/ActivityLog.h"
#include "platform/Platform.h"
#include "protect/DepositBatchRip.h"
#include "protect/KeyRotation.h"

namespace kov {

// The run counters: only ever increased, by each job once at its end.
struct RunCounters {
    int archives = 0;
    int files = 0;
};

// What a folder job works with.
struct JobContext {
    Platform& platform;
    ActivityLog& log;
    KeyRotation& keys;
    RunCounters& counters;
    // Shows a read error that the deposit batch rip caught.
    FileErrorReporter reportFileError;
    // When set, told how many records or lines each processed file or
    // member changed (unit: "records" or "lines"), for a dry run to show.
    std::function<void(const std::string& where, int count, const char* unit)> reportChanges = nullptr;
};

}  // namespace kov
