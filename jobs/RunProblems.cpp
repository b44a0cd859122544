#include "jobs/RunProblems.h"

#include "jobs/RefusalLines.h"
#include "log/EscapedName.h"
#include "platform/WorkCopy.h"
#include "util/StringFormat.h"

namespace kov {
namespace {

std::string NameOf(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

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
        if (result.why.code() == IoStatus::Code::NoSpace) {
            context.log.Append(Line(kFileLeftLine, reason, name, path));
            break;
        }
        const std::string workCopy = WorkCopy::PathFor(path);
        context.log.Append(Line(kWorkCopyNotMadeLine, reason, NameOf(workCopy), workCopy));
        break;
    }
    case ProcessResult::Ending::NotReadToEnd: context.log.Append(Line(kFileNotReadLine, reason, name, path)); break;
    case ProcessResult::Ending::ChangedMeanwhile:
        context.log.Append(
            StringFormat(kFileChangedLine, EscapedName(name).c_str(), EscapedName(path).c_str()));
        break;
    }
    context.counters.errors.push_back({where, reason});
}

void RecordSkippedLink(RunCounters& counters, const std::string& where) {
    counters.skipped.push_back({where, IoStatus(IoStatus::Code::Link).Text()});
}

}  // namespace kov
