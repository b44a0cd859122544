#include "protect/DepositBatchRip.h"

#include <optional>
#include <string_view>
#include <vector>

#include "platform/WorkCopy.h"
#include "platform/BufferedReader.h"

namespace kov {
namespace {

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos; }

// The reader, with the first read error it meets kept: no more is read
// after it. A write error is no read error and is never caught here.
class GuardedReader {
public:
    explicit GuardedReader(File& file) : reader_(file) {}

    bool ReadLinePiece(LinePiece& piece) {
        return Guarded([&] { return reader_.ReadLinePiece(piece); });
    }
    bool Seek(std::int64_t offset) {
        return Guarded([&] {
            reader_.Seek(offset);
            return true;
        });
    }
    const std::optional<FileError>& Error() const { return error_; }

private:
    template <typename Read>
    bool Guarded(const Read& read) {
        if (error_) return false;
        try {
            return read();
        } catch (const FileError& error) {
            error_ = error;
            return false;
        }
    }

    BufferedReader reader_;
    std::optional<FileError> error_;
};

}  // namespace

// The lines kept are known only at the end of the file, and any of them may
// be longer than memory should hold: the rip notes where each begins and
// reads it again from there to write it.
ProcessResult RipDepositBatch(Platform& platform, const std::string& path, const FileErrorReporter& reportReadError,
                              int* removed, const SpaceReserve& reserve) {
    const Opened source = platform.OpenRead(path);
    if (!source.file) return {ProcessResult::Ending::NotOpened, source.status};
    WorkCopy work(platform, *source.file, reserve);
    if (!work.IsOpen()) return {ProcessResult::Ending::NoWorkCopy, work.CreateStatus()};

    GuardedReader reader(*source.file);
    std::vector<std::int64_t> kept;  // the two header lines, then the closing line
    int linesRead = 0;
    std::int64_t lineStart = 0;
    bool blank = true;
    LinePiece piece;
    while (reader.ReadLinePiece(piece)) {
        if (piece.first) {
            lineStart = piece.offset;
            blank = true;
        }
        blank = blank && IsBlank(piece.text);
        if (!piece.last) continue;
        ++linesRead;
        if (blank) continue;
        if (kept.size() == 3) kept.back() = lineStart;
        else kept.push_back(lineStart);
    }
    for (const std::int64_t start : kept) {
        if (!reader.Seek(start)) break;
        while (reader.ReadLinePiece(piece)) {
            work.Writer().Write(piece.text.data(), piece.text.size());
            if (piece.last) break;
        }
        work.Writer().EndLine();
    }
    if (reader.Error()) {
        reportReadError(*reader.Error());
        return {ProcessResult::Ending::NotReadToEnd, {IoStatus::Code::Other, reader.Error()->what()}};
    }
    if (removed) *removed = linesRead - static_cast<int>(kept.size());
    work.Finish();
    return ReplaceResult(work.ReplaceFile());
}

}  // namespace kov
