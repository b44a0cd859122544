/*
 * Runs four jobs over fixed folders, each described by a constant that names the folder, the
 * search pattern, the processor and the log texts. The public job functions only choose a
 * constant; RunPlainFolderJob checks the folder, walks the matches and writes the log, and Process
 * calls the queue protection or the deposit batch rip. Results go to the log and the shared run
 * counters, and a file that fails does not keep the next from being processed. The leftover
 * cleanup and the list of places read the same constants, so they follow a changed folder or
 * pattern.
 */
#include "jobs/PlainFolderJobs.h"

#include "jobs/RefusalLines.h"
#include "jobs/RunProblems.h"
#include "log/EscapedName.h"
#include "platform/FolderUtils.h"
#include "platform/WorkCopy.h"
#include "protect/QueueFileProtection.h"
#include "util/StringFormat.h"

namespace kov {
namespace {

enum class Processor { Queue, DepositBatch };

// What one plain-folder job does: where it looks, what it hands to which
// processor, and the words of its log lines.
struct PlainFolderJob {
    const char* folder;
    // Starts with a backslash, since it is appended to a folder that ends without one; the cleanup
    // relies on this when it skips the first character.
    const char* pattern;
    Processor processor;
    const char* startLine;
    const char* folderMissingLine;
    const char* fileLine;      // %s: the file's name
    const char* completeLine;  // %d: the files counted
    const char* errorLine;     // %s: the file's name, then its full path
};

const PlainFolderJob kBDriveQueJob{
    "c:\\bdrive", "\\QU*.QUE", Processor::Queue,
    "BDrive QUE File Processing Start: \r\n", "BDrive folder does not exist: \r\n", "Processing File %s \r\n",
    "BDrive QUE Processing Complete: Files: %d\r\n", "ERROR Encryption Failed on File: %s in %s\r\n"};

const PlainFolderJob kDepositsJob{
    "c:\\pos\\deposits", "\\c*.*", Processor::DepositBatch,
    "Deposits Batch File Processing Start: \r\n", "Deposits folder does not exist: \r\n", "Processing File %s\r\n",
    "Deposit Batch File Processing Complete: Files: %d\r\n", "ERROR Rip Failed on File: %s in %s\r\n"};

const PlainFolderJob kRunDirJob{
    "c:\\rundir", "\\order.QUE", Processor::Queue,
    "RunDir File Processing Start: \r\n", "RunDir folder does not exist: \r\n", "Processing File %s \r\n",
    "RunDir Processing Complete: Files: %d\r\n", "ERROR Encryption Failed on File: %s in %s\r\n"};

const PlainFolderJob kReportJob{
    "c:\\Report", "\\order*.que", Processor::Queue,
    "Report File Processing Start: \r\n", "Report folder does not exist: \r\n", "Processing File %s\r\n",
    "Report File Processing Complete: Files: %d\r\n", "ERROR Encryption Failed on File: %s in %s\r\n"};

// A job left out of this array would still run through its own function, but its work copies would
// not be removed and its place not listed.
const PlainFolderJob* const kPlainFolderJobs[] = {&kBDriveQueJob, &kDepositsJob, &kRunDirJob, &kReportJob};

ProcessResult Process(const JobContext& context, Processor processor, const std::string& path) {
    FileChanges changes{FileChanges::Kind::RecordsChanged};
    ProcessResult result;
    switch (processor) {
    case Processor::Queue: {
        QueueFileChanges queue;
        result = ProtectQueueFile(context.platform, context.keys, path, &queue, context.reserve);
        changes = {FileChanges::Kind::RecordsChanged, queue.records, queue.sizeBefore, queue.sizeAfter};
        break;
    }
    case Processor::DepositBatch:
        // The rip fills in only the count; both sizes stay 0, so no cut line is shown for a
        // deposit batch.
        changes.kind = FileChanges::Kind::LinesRemoved;
        result = RipDepositBatch(context.platform, path, context.reportFileError, &changes.count, context.reserve);
        break;
    }
    // A failed result, or a FileError thrown above, reports no changes.
    if (result.Done() && context.reportChanges) context.reportChanges(path, changes);
    return result;
}

// Hands every file of the folder that matches the pattern to the processor.
// Every matching file is counted, also one that fails or has gone, and so is
// a link in its place, which is reported and never followed. A file error
// raised by the processor ends that file only, with the job's error line.
void RunPlainFolderJob(const JobContext& context, const PlainFolderJob& job) {
    ActivityLog& log = context.log;
    log.Append(job.startLine);
    // The folder checks come before the search, so nothing is opened in a refused folder. Each
    // early return still logs the completion line with 0, which pairs it with the start line.
    if (RefuseAmbiguousFolder(context, job.folder)) {
        log.Append(StringFormat(job.completeLine, 0));
        return;
    }
    if (IsLink(context.platform, job.folder)) {
        log.Append(StringFormat(kFolderIsLinkLine, job.folder));
        RecordSkippedLink(context.counters, job.folder);
        log.Append(StringFormat(job.completeLine, 0));
        return;
    }
    if (!FolderExists(context.platform, job.folder)) {
        log.Append(job.folderMissingLine);
        log.Append(StringFormat(job.completeLine, 0));
        return;
    }
    int count = 0;
    for (const FindEntry& entry : context.platform.Find(std::string(job.folder) + job.pattern)) {
        // A link to a folder passes this test, so that it is counted and refused below instead of
        // being dropped silently.
        if (IsDotName(entry.name) || (entry.isFolder && !entry.isLink)) continue;
        ++count;
        const std::string& name = entry.name;
        const std::string path = std::string(job.folder) + "\\" + name;
        if (entry.isLink) {
            log.Append(StringFormat(kFileIsLinkLine, EscapedName(name).c_str(), EscapedName(path).c_str()));
            RecordSkippedLink(context.counters, path);
            continue;
        }
        // A file that went away since the search stays in the count but gets no log line and no
        // error.
        if (!context.platform.Status(path)) continue;
        log.Append(StringFormat(job.fileLine, EscapedName(name).c_str()));
        // Stays false when Process throws, so a failed result and a file error both reach the
        // error line below.
        bool done = false;
        try {
            const ProcessResult result = Process(context, job.processor, path);
            done = result.Done();
            if (!done) ReportProcessFailure(context, result, name, path, path);
        } catch (const FileError& error) {
            ReportFileErrorOnFile(context, error, path);
        }
        if (!done) log.Append(StringFormat(job.errorLine, EscapedName(name).c_str(), EscapedName(path).c_str()));
        ReportWriterSearches(context);
    }
    log.Append(StringFormat(job.completeLine, count));
    // With three matches, one a link and one gone, the log shows 3 and the counter grows by 3.
    context.counters.files += count;
}

}  // namespace

void ProcessBDriveQueJob(const JobContext& context) { RunPlainFolderJob(context, kBDriveQueJob); }

void ProcessDepositsJob(const JobContext& context) { RunPlainFolderJob(context, kDepositsJob); }

void ProcessRunDirJob(const JobContext& context) { RunPlainFolderJob(context, kRunDirJob); }

void ProcessReportJob(const JobContext& context) { RunPlainFolderJob(context, kReportJob); }

void RemovePlainFolderWorkCopies(Platform& platform) {
    // Adding 1 steps over the pattern's leading backslash: "\\QU*.QUE" is passed as "QU*.QUE".
    for (const PlainFolderJob* job : kPlainFolderJobs) WorkCopy::RemoveLeftovers(platform, job->folder, job->pattern + 1);
}

std::vector<JobPlace> PlainFolderJobPlaces() {
    std::vector<JobPlace> places;
    for (const PlainFolderJob* job : kPlainFolderJobs) places.push_back({job->folder, job->pattern});
    return places;
}

}  // namespace kov
