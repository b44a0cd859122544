/*
 * Turns what goes wrong in a run into log lines and into entries of the run counters. The
 * functions keep no state of their own: each works on the log and counters of the job it is called
 * for. Errors and skipped items go to separate lists, and a processor's failure and a raised file
 * error take separate ways in.
 */
#include "jobs/RunProblems.h"

#include "jobs/RefusalLines.h"
#include "log/EscapedName.h"
#include "platform/FolderUtils.h"
#include "platform/WorkCopy.h"
#include "util/StringFormat.h"

namespace kov {
namespace {

// Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
std::string NameOf(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

// For formats with exactly three %s, in the order reason, name, path.
std::string Line(const char* format, const std::string& reason, const std::string& name, const std::string& path) {
    return StringFormat(format, EscapedName(reason).c_str(), EscapedName(name).c_str(), EscapedName(path).c_str());
}

}  // namespace

void ReportProcessFailure(const JobContext& context, const ProcessResult& result, const std::string& name,
                          const std::string& path, const std::string& where) {
    const std::string reason = result.why.Text();
    switch (result.ending) {
    case ProcessResult::Ending::Done: return;
    case ProcessResult::Ending::NotOpened: context.log.Append(Line(kFileNotOpenedLine, reason, name, path)); break;
    case ProcessResult::Ending::NoWorkCopy: {
        // Lack of room is told about the file itself, which waits for a later run; the other
        // reasons are told about the work copy.
        if (result.why.code() == IoStatus::Code::NoSpace) {
            context.log.Append(Line(kFileLeftLine, reason, name, path));
            break;
        }
        // The work copy's path is worked out again from the file's own path.
        const std::string workCopy = WorkCopy::PathFor(context.platform, path);
        context.log.Append(Line(kWorkCopyNotMadeLine, reason, NameOf(workCopy), workCopy));
        break;
    }
    case ProcessResult::Ending::NotReadToEnd: context.log.Append(Line(kFileNotReadLine, reason, name, path)); break;
    case ProcessResult::Ending::ChangedMeanwhile:
        context.log.Append(
            StringFormat(kFileChangedLine, EscapedName(name).c_str(), EscapedName(path).c_str()));
        break;
    case ProcessResult::Ending::WrittenWhileReplaced:
        // One ending covers two cases, told apart by the reason's code: bytes were added, or the
        // file was opened for writing or changed otherwise.
        context.log.Append(StringFormat(
            result.why.code() == IoStatus::Code::WrittenWhileReplaced ? kWrittenWhileReplacedLine : kOpenedWhileReplacedLine,
            EscapedName(name).c_str(), EscapedName(path).c_str()));
        // Among the endings here only this one raises fileErrors.
        ++context.counters.fileErrors;
        break;
    }
    // Done has returned above, so what gets here is a failure, and it leaves one error in the
    // counters.
    context.counters.errors.push_back({where, reason});
}

void ReportFileErrorOnFile(const JobContext& context, const FileError& error, const std::string& where) {
    // Thrown on before anything is logged or counted here, so that is left to whoever catches it.
    if (error.cause() == FileError::Cause::DiskFull) throw error;
    const std::string message = EscapedName(error.what());
    context.log.Append("ERROR " + message + "\r\n");
    context.counters.errors.push_back({where, message});
    ++context.counters.fileErrors;
    context.reportFileError(error);
}

void RecordSkippedLink(RunCounters& counters, const std::string& where) {
    counters.skipped.push_back({where, IoStatus(IoStatus::Code::Link).Text()});
}

void ReportWriterSearches(const JobContext& context) {
    for (const WriterSearchNotice& notice : context.platform.TakeWriterSearchNotices()) {
        const std::string folder = EscapedName(notice.folder);
        switch (notice.seen) {
        // Writers can still be found this way, so a note in the log is enough and nothing counts
        // as skipped.
        case WritersSeen::Every: context.log.Append(StringFormat(kWritersFoundByOpenFilesLine, folder.c_str())); break;
        case WritersSeen::Some:
            context.log.Append(StringFormat(kSomeWritersNotSeenLine, folder.c_str()));
            context.counters.skipped.push_back({notice.folder, "no read leases there, the open files of some programs not seen"});
            break;
        case WritersSeen::None:
            context.log.Append(StringFormat(kWritersNotSeenLine, folder.c_str()));
            context.counters.skipped.push_back({notice.folder, "no read leases there, writers not seen"});
            break;
        }
    }
}

bool RefuseAmbiguousFolder(const JobContext& context, const std::string& folder) {
    const auto ambiguous = FindAmbiguousFolder(context.platform, folder);
    if (!ambiguous) return false;
    std::string names;
    for (std::size_t i = 0; i < ambiguous->names.size(); ++i) {
        // Two names give "BDrive and bdrive"; three give "BDRIVE, BDrive and bdrive".
        if (i > 0) names += i + 1 == ambiguous->names.size() ? " and " : ", ";
        names += EscapedName(ambiguous->names[i]);
    }
    context.log.Append(StringFormat(kFolderNameAmbiguousLine, ambiguous->path.c_str(), names.c_str()));
    context.counters.errors.push_back({ambiguous->path, "the name of more than one folder ignoring case: " + names});
    return true;
}

}  // namespace kov
