/*
 * Turns a run's outcome into one line of text with a priority and an event id, then hands it to
 * standard error and to the Application event log. ReportRunSummary drives the work: it names the
 * activity log from the drive map, has SummarizeRun build the line, and writes that one result to
 * both places. No state is kept between calls.
 */
#include "run/RunSummary.h"

#include <algorithm>

#include "log/ActivityLog.h"
#include "platform/ApplicationEventLog.h"
#include "run/ElapsedTime.h"
#include "util/StringFormat.h"

namespace kov {
namespace {

constexpr int kFirstEventId = 1000;

// A run that needs a look is a warning; one that failed or did nothing is an error.
Priority PriorityOf(ExitStatus status) {
    switch (status) {
    case ExitStatus::AllDone: return Priority::Info;
    case ExitStatus::ClearNumbersFound:
    case ExitStatus::SomethingLeftUndone: return Priority::Warning;
    case ExitStatus::FileError:
    case ExitStatus::ReportNotWritten:
    case ExitStatus::CannotStart:
    case ExitStatus::AnotherRunHoldsTheDrive: return Priority::Error;
    }
    // Reached only by a value that matches no case; such a status counts as an error.
    return Priority::Error;
}

}  // namespace

int EventIdOf(ExitStatus status) { return kFirstEventId + static_cast<int>(status); }

// Counts as the activity log's totals and the scan's report give them.
RunSummary SummarizeRun(const Outcome& outcome, const std::string& logLocation) {
    // The sizes are cast because %d reads an int, and size_t is wider than that on 64-bit systems.
    std::string text = StringFormat(
        "kov_pci_util: run summary: status %d (%s); %d files and %d archives processed, %d errors, %d items skipped",
        static_cast<int>(outcome.status), StatusMeaning(outcome.status), outcome.files, outcome.archives,
        static_cast<int>(outcome.errors.size()), static_cast<int>(outcome.skipped.size()));
    if (outcome.lostLogEntries > 0) text += StringFormat(", %d log entries lost", outcome.lostLogEntries);
    if (const std::optional<ScanTotals>& scan = outcome.scan)
        text += StringFormat("; scan: %d clear card numbers in %d files or members, %d files and %d archive members "
                             "scanned, %s",
                             scan->clearNumbers, scan->itemsWithFinds, scan->filesScanned, scan->membersScanned,
                             scan->completeness.c_str());
    text += "; elapsed time " + FormatElapsedTime(outcome.ended.epochSeconds - outcome.started.epochSeconds) +
            "; activity log " + logLocation;
    return {text, PriorityOf(outcome.status), EventIdOf(outcome.status)};
}

// With drive C: mapped to /mnt/pos/, a log at C:\x\y.log is named "C:\x\y.log (/mnt/pos/x/y.log)";
// without a mapping, only the drive path is given.
std::string ActivityLogLocation(const DriveMap& drives) {
    const std::string drivePath = kActivityLog;
    const auto drive = drives.Drives().find('C');
    if (drive == drives.Drives().end()) return drivePath;
    // Trailing slashes are dropped because rest begins with its own. A drive mapped to / becomes
    // empty here and still gives /x/y.log.
    std::string hostPath = drive->second;
    while (!hostPath.empty() && hostPath.back() == '/') hostPath.pop_back();
    std::string rest = drivePath.substr(2);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    return drivePath + " (" + hostPath + rest + ")";
}

void ReportRunSummary(Platform& console, const Outcome& outcome, const DriveMap& drives) {
    const RunSummary summary = SummarizeRun(outcome, ActivityLogLocation(drives));
    console.WriteErrorOutput(summary.text + "\n", summary.priority);
    WriteApplicationEvent(summary.text, summary.priority, summary.eventId);
}

}  // namespace kov
