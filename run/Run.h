#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "jobs/JobContext.h"
#include "run/Outcome.h"
#include "run/RunLock.h"
#include "run/RunProgress.h"
#include "util/FileError.h"
#include "verify/VerifyScan.h"

namespace kov {

// One folder job, such as ProcessBDriveQueJob. A job tells the log what went
// wrong, so what the archive jobs return is not looked at.
using FolderJob = std::function<void(const JobContext&)>;

// One run over the drive: the automatic run, the jobs of one button or the
// scan, and its Outcome. The log, the key rotation and the counters are the
// program's, so the rotation and the totals carry from one run to the
// next; the Outcome counts only what this run added. Every sequence of jobs
// runs under the drive's run lock, taken at its start and held for as long
// as this lives.
class Run {
public:
    explicit Run(const JobContext& context);

    // True when this run holds the drive's run lock, taking it now if need
    // be. When another run holds it, says so on standard error and in the
    // log and returns false: nothing may be done. So too when the lock file
    // cannot be made at all, said on standard error only. Whatever was
    // moved out of the lock's way is an error line in the log and a skipped
    // item of the run, for the administrator to look at; so is a state
    // folder that cannot hold the drive's lock, which leaves the lock file
    // on the drive alone.
    bool TakeLock();

    // The automatic run: the start line, the seven folder jobs in their
    // fixed order, the end line with the elapsed time, the totals block and
    // a pause of three seconds for the operator to read them. progress, when
    // given, hears of the start and the end. A file error ends only the file
    // it happened on (the job reports it and goes on), except on a full
    // disk, which ends the run there and goes up to the caller (in the
    // dialog, the error box shows it).
    Outcome AutoRun(RunProgress* progress);
    // The automatic run where no one sees an error box: file errors go to
    // standard error; a full disk ends the run here, also in the log.
    Outcome AutoRunUnattended();
    // The jobs of one button, in order; file errors as in AutoRun.
    Outcome Jobs(std::initializer_list<FolderJob> jobs);
    // The outcome of a run that the file error ended: what it did until
    // then, and the error.
    Outcome EndedBy(const FileError& error) const;

    // Looks for card numbers left in the clear: a readable report on
    // standard output, JSON Lines in the report file when one is named, a
    // summary line in the activity log. Only reads the drive, so it needs
    // no run lock. After a dry run, what it reads is what the run would leave.
    // header holds what the program knows of itself for the report file,
    // written as a page when its name ends in .html.
    Outcome Scan(ScanScope scope, const std::string& reportPath, ScannedDrive scanned = ScannedDrive::AsItIs,
                 ReportHeader header = {});

    // The end of the program through OK: the scratch folder emptied and
    // removed when it is the program's own (only under the run lock, since
    // another run may be using it), then the totals block.
    void EndWithCleanUp();
    // The separator and the totals line of the program's counters.
    void WriteTotals();

private:
    // The outcome of what this run added, with status raised to
    // SomethingLeftUndone when it ended well but left something undone.
    Outcome Result(ExitStatus status) const;
    // Says on standard error when the drive holds no POS folder, which
    // means the drive is most likely not the right folder.
    void CheckPosFolder();

    JobContext context_;
    std::unique_ptr<RunLock> lock_;
    // Why TakeLock refused, for the status.
    ExitStatus lockRefusal_ = ExitStatus::AnotherRunHoldsTheDrive;
    bool posFolderMissing_ = false;
    // The counters when this run began.
    int archivesBefore_;
    int filesBefore_;
    int fileErrorsBefore_;
    std::size_t errorsBefore_;
    std::size_t skippedBefore_;
    int lostLogEntriesBefore_;
};

}  // namespace kov
