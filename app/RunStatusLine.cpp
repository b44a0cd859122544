/*
 * Builds one line from a run's outcome by joining the run's name, a phrase chosen from the exit
 * status and, for a run that got under way, its counts.
 */
#include "app/RunStatusLine.h"

namespace {

std::string Ending(kov::ExitStatus status) {
    switch (status) {
    case kov::ExitStatus::AllDone: return "done";
    case kov::ExitStatus::SomethingLeftUndone: return "left something undone";
    case kov::ExitStatus::FileError: return "met a file error";
    case kov::ExitStatus::ClearNumbersFound: return "found card numbers in the clear";
    case kov::ExitStatus::AnotherRunHoldsTheDrive: return "did nothing: another run is in progress";
    case kov::ExitStatus::CannotStart: return "did nothing: the run lock cannot be created";
    case kov::ExitStatus::ReportNotWritten: return "ended early: its scan report cannot be written";
    }
    return "";
}

}  // namespace

std::string RunStatusLine(const std::string& runName, const kov::Outcome& outcome) {
    std::string line = runName + " " + Ending(outcome.status);
    // With these two statuses the run did nothing, as their phrases already say, so the line stops
    // before the counts.
    if (outcome.status == kov::ExitStatus::AnotherRunHoldsTheDrive || outcome.status == kov::ExitStatus::CannotStart)
        return line;
    line += ": files " + std::to_string(outcome.files) + ", archives " + std::to_string(outcome.archives) +
            ", errors " + std::to_string(outcome.errors.size()) + ", skipped " + std::to_string(outcome.skipped.size());
    // Added only when nonzero: 2 lost entries end the line with ", log entries lost 2".
    if (outcome.lostLogEntries > 0) line += ", log entries lost " + std::to_string(outcome.lostLogEntries);
    return line;
}
