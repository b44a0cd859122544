#include "protect/DepositBatchRip.h"

#include <optional>

#include "platform/WorkCopy.h"
#include "platform/BufferedReader.h"

namespace kov {
namespace {

bool IsBlank(const std::string& line) {
    return line.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

}  // namespace

ProcessResult RipDepositBatch(Platform& platform, const std::string& path, const FileErrorReporter& reportReadError,
                              int* removed, const SpaceReserve& reserve) {
    const Opened source = platform.OpenRead(path);
    if (!source.file) return {ProcessResult::Ending::NotOpened, source.status};
    WorkCopy work(platform, *source.file, reserve);
    if (!work.IsOpen()) return {ProcessResult::Ending::NoWorkCopy, work.CreateStatus()};

    BufferedReader reader(*source.file);
    int headerLines = 0;
    int linesRead = 0;
    std::optional<std::string> closingLine;
    std::string line;
    try {
        while (reader.ReadLine(line)) {
            ++linesRead;
            if (IsBlank(line)) continue;
            if (headerLines < 2) {
                work.Writer().WriteLine(line);
                ++headerLines;
            } else {
                closingLine = std::move(line);
            }
        }
    } catch (const FileError& error) {
        reportReadError(error);
        return {ProcessResult::Ending::NotReadToEnd, {IoStatus::Code::Other, error.what()}};
    }
    if (closingLine) work.Writer().WriteLine(*closingLine);
    if (removed) *removed = linesRead - headerLines - (closingLine ? 1 : 0);
    work.Finish();
    return ReplaceResult(work.ReplaceFile());
}

}  // namespace kov
