/*
 * Takes the drive's lock, runs folder jobs or the verification scan, and turns what happened into
 * an Outcome. The constructor notes the program's counters and Result later subtracts those marks,
 * so a Run answers only for what was added since. AutoRun and Jobs take the lock and check the POS
 * folder before the first job; Scan goes without both. TakeLock adds what it finds to the shared
 * counters as skipped items, and Result raises the status from them. A FileError that escapes a
 * job passes through AutoRun and Jobs, and EndedBy makes an outcome of it.
 */
#include "run/Run.h"

#include "jobs/ArchiveJobs.h"
#include "jobs/PlainFolderJobs.h"
#include "jobs/RefusalLines.h"
#include "log/EscapedName.h"
#include "platform/FolderUtils.h"
#include "platform/HostFiles.h"
#include "run/ElapsedTime.h"
#include "util/FileError.h"
#include "util/StringFormat.h"
#include "verify/VerifyReport.h"

namespace kov {

namespace {

// The automatic run's jobs, in its fixed order.
const FolderJob kAutoRunJobs[] = {ProcessBDriveQueJob, ProcessZBackJob,    ProcessDDriveJob, ProcessDDriveChgJob,
                                  ProcessDepositsJob,  ProcessRunDirJob,   ProcessReportJob};

constexpr int kPauseAfterTheRunMs = 3000;

// The folder every POS drive holds; the activity log lives there.
constexpr const char* kPosFolder = "c:\\pos";

// start is a size noted earlier, so the list may only grow in between: 5 items with start 3 give
// the last two, and start equal to the size gives none.
template <typename T>
std::vector<T> Since(const std::vector<T>& items, std::size_t start) {
    return std::vector<T>(items.begin() + static_cast<std::ptrdiff_t>(start), items.end());
}

}  // namespace

// The marks are taken here, so whatever is added to the program's counters between this point and
// Result counts as this run's.
Run::Run(const JobContext& context)
    : context_(context),
      archivesBefore_(context.counters.archives),
      filesBefore_(context.counters.files),
      fileErrorsBefore_(context.counters.fileErrors),
      errorsBefore_(context.counters.errors.size()),
      skippedBefore_(context.counters.skipped.size()),
      lostLogEntriesBefore_(context.log.LostEntries()) {}

bool Run::TakeLock() {
    if (lock_) return true;
    auto lock = std::make_unique<RunLock>(context_.platform, context_.stateFolder);
    // Told before the refusal checks, as things may have been moved aside even when the lock is
    // then refused.
    for (const MovedAside& moved : lock->MovedAsideEntries()) {
        context_.log.Append(StringFormat(kNotARunLockLine, moved.what, kRunLockFile, moved.path.c_str()));
        context_.counters.skipped.push_back({kRunLockFile, std::string(moved.what) + ", moved aside to " + moved.path});
    }
    // A code other than Held does not mean that another run is at work, hence CannotStart in place
    // of the initial AnotherRunHoldsTheDrive.
    if (!lock->IsHeld() && lock->Refusal().code() != IoStatus::Code::Held) {
        context_.platform.WriteErrorOutput(std::string("kov_pci_util: cannot create the run lock ") + kRunLockFile +
                                           ": " + lock->Refusal().Text() + "; this run does nothing.\n");
        lockRefusal_ = ExitStatus::CannotStart;
        return false;
    }
    if (!lock->IsHeld()) {
        context_.platform.WriteErrorOutput(std::string("kov_pci_util: another run is in progress on this drive (") +
                                           kRunLockFile + " is held); this run does nothing.\n");
        context_.log.Append(StringFormat(kRunInProgressLine, kRunLockFile));
        return false;
    }
    // The run goes on with the drive's lock alone, but the skipped item makes Result turn AllDone
    // into SomethingLeftUndone.
    if (const std::string& problem = lock->StateLockProblem(); !problem.empty()) {
        context_.platform.WriteErrorOutput("kov_pci_util: the run lock is kept on the drive only, which users "
                                           "who may write its root can remove: " + problem + "\n",
                                           Priority::Warning);
        context_.log.Append(StringFormat(kDriveLockOnlyLine, EscapedName(problem).c_str()));
        context_.counters.skipped.push_back({context_.stateFolder, "no run lock kept here: " + problem});
    }
    // Kept only on success: a refused lock is destroyed on return, so a later call tries from the
    // start.
    lock_ = std::move(lock);
    return true;
}

Outcome Run::AutoRun(RunProgress* progress) {
    if (!TakeLock()) return Result(lockRefusal_);
    CheckPosFolder();
    const LocalTime start = context_.platform.Now();
    if (progress) progress->Started();
    context_.log.Append("[AutoRun Processing Start by user] \r\n");
    for (const FolderJob& job : kAutoRunJobs) job(context_);
    // Taken before the totals and the pause, so neither counts in the elapsed time.
    const LocalTime end = context_.platform.Now();
    context_.log.Append("[AutoRun Processing End] Processing Time: " +
                        FormatElapsedTime(end.epochSeconds - start.epochSeconds) + " \r\n");
    WriteTotals();
    if (progress) progress->Finished();
    context_.platform.Sleep(kPauseAfterTheRunMs);
    if (progress) progress->PauseOver();
    return Result(ExitStatus::AllDone);
}

Outcome Run::AutoRunUnattended() {
    // The message the error box would show, where a scheduler sees it.
    Platform& platform = context_.platform;
    // Set on this run's own copy of the context before AutoRun, which hands that copy to each job.
    context_.reportFileError = [&platform](const FileError& error) {
        platform.WriteErrorOutput("kov_pci_util: " + EscapedName(error.what()) + "\n");
    };
    try {
        return AutoRun(nullptr);
    } catch (const FileError& error) {
        context_.reportFileError(error);
        context_.log.Append("ERROR " + EscapedName(error.what()) + "\r\n");
        return EndedBy(error);
    }
}

Outcome Run::Jobs(std::initializer_list<FolderJob> jobs) {
    if (!TakeLock()) return Result(lockRefusal_);
    CheckPosFolder();
    for (const FolderJob& job : jobs) job(context_);
    return Result(ExitStatus::AllDone);
}

Outcome Run::EndedBy(const FileError& error) const {
    Outcome outcome = Result(ExitStatus::FileError);
    // The error goes into the returned outcome alone, not into the counters, so a later Result
    // does not get it from here.
    outcome.errors.push_back({error.path(), error.what()});
    return outcome;
}

Outcome Run::Scan(ScanScope scope, const std::string& reportPath, ScannedDrive scanned, ReportHeader header) {
    Platform& platform = context_.platform;
    std::unique_ptr<File> machineReport;
    if (!reportPath.empty()) {
        std::string failure;
        machineReport = CreateNewPrivateFile(reportPath, failure);
        if (!machineReport) {
            platform.WriteErrorOutput("kov_pci_util: cannot create the report file " + reportPath + ": " + failure +
                                      "\n");
            return Result(ExitStatus::CannotStart);
        }
    }
    header.prediction = scanned == ScannedDrive::AsTheRunWouldLeaveIt;
    DescribeScope(platform, scope, header);
    VerifyReport report(platform, std::move(machineReport), std::move(header),
                        IsHtmlReportName(reportPath) ? ReportFormat::Html : ReportFormat::JsonLines);
    RunVerifyScan(platform, scope, report, context_.stateFolder);
    const std::string& failure = report.OutputFailure();
    if (!failure.empty()) {
        platform.WriteErrorOutput("kov_pci_util: " + failure + "; the scan ended there.\n");
        context_.log.Append("ERROR Verify Scan: " + EscapedName(failure) + "; the scan ended there\r\n");
    }
    // Logged before Result, whose count of lost log entries then covers this line too.
    context_.log.Append(report.LogLine());
    // The first condition that holds decides: 3 clear numbers and 2 unreadable files give
    // ClearNumbersFound, but with a failed report ReportNotWritten, since the scan stopped early
    // and its counts are partial.
    Outcome outcome = Result(!failure.empty()              ? ExitStatus::ReportNotWritten
                             : report.clearNumbers > 0  ? ExitStatus::ClearNumbersFound
                             : report.unreadable > 0    ? ExitStatus::SomethingLeftUndone
                                                        : ExitStatus::AllDone);
    outcome.scan = ScanTotals{report.clearNumbers, report.itemsWithFinds, report.filesScanned, report.membersScanned,
                              report.unreadable, report.Completeness()};
    return outcome;
}

void Run::EndWithCleanUp() {
    // Order matters: the folder is looked at only with the lock held, which then stays held while
    // it is emptied. Without the lock it is left alone, and the totals are still written.
    if (TakeLock() && IsOwnFolder(context_.platform, kScratchFolder)) {
        EmptyFolder(context_.platform, kScratchFolder);
        context_.platform.RemoveFolder(kScratchFolder);
    }
    WriteTotals();
}

void Run::WriteTotals() {
    context_.log.Append("================================================================\r\n");
    context_.log.Append("ToTal Archives Processed " + std::to_string(context_.counters.archives) +
                        "\tTotal Files Processed " + std::to_string(context_.counters.files) + "\r\n");
}

Outcome Run::Result(ExitStatus status) const {
    const RunCounters& counters = context_.counters;
    Outcome outcome;
    outcome.status = status;
    outcome.archives = counters.archives - archivesBefore_;
    outcome.files = counters.files - filesBefore_;
    outcome.errors = Since(counters.errors, errorsBefore_);
    outcome.skipped = Since(counters.skipped, skippedBefore_);
    outcome.lostLogEntries = context_.log.LostEntries() - lostLogEntriesBefore_;
    // MoreUrgent can only raise the status: one new file error turns AllDone into FileError, while
    // a CannotStart passed in is not lowered by skipped items.
    if (counters.fileErrors > fileErrorsBefore_) outcome.status = MoreUrgent(outcome.status, ExitStatus::FileError);
    const bool leftUndone = !outcome.errors.empty() || !outcome.skipped.empty() || outcome.lostLogEntries > 0 ||
                            posFolderMissing_;
    if (leftUndone) outcome.status = MoreUrgent(outcome.status, ExitStatus::SomethingLeftUndone);
    return outcome;
}

void Run::CheckPosFolder() {
    // The flag keeps the warning to one per Run and later feeds Result; the jobs still run.
    if (posFolderMissing_ || FolderExists(context_.platform, kPosFolder)) return;
    posFolderMissing_ = true;
    context_.platform.WriteErrorOutput(
        "kov_pci_util: drive C: holds no POS folder (c:\\pos is missing); is the right folder mapped?\n",
        Priority::Warning);
}

}  // namespace kov
