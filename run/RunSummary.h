#pragma once

#include <string>

#include "platform/DriveMap.h"
#include "platform/Platform.h"
#include "run/Outcome.h"

namespace kov {

// A run told in one line for whoever watches the machine: its status and
// what that means, what it processed and left undone, how long it took and
// where its activity log is; with the scan's totals when one ran.
struct RunSummary {
    std::string text;  // one line, without a line end
    Priority priority;
    int eventId;
};

// The event id of each status in the Application event log: 1000 plus the
// status, so a filter on the id picks one outcome.
int EventIdOf(ExitStatus status);

// logLocation names the activity log (kActivityLog, and the host file where
// the drive map gives one).
RunSummary SummarizeRun(const Outcome& outcome, const std::string& logLocation);

// The activity log as the summary names it: its drive path, and the host
// file behind it where drive C: is a mapped folder.
std::string ActivityLogLocation(const DriveMap& drives);

// Ends every run: the summary on standard error, last, and in the system's
// log of applications.
void ReportRunSummary(Platform& console, const Outcome& outcome, const DriveMap& drives);

}  // namespace kov
