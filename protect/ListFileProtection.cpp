/*
 * Copies a list file line by line into a work copy, overwriting seven columns of each detail line
 * with x's, then replaces the original with that copy.
 */
#include "protect/ListFileProtection.h"

#include <string_view>

#include "platform/WorkCopy.h"
#include "platform/BufferedReader.h"

namespace kov {
namespace {

constexpr std::size_t kMinimumDetailLength = 66;
constexpr std::size_t kMaskStart = 53;
constexpr std::size_t kMaskWidth = 7;
constexpr std::string_view kMask = "xxxxxxx";

// A long line's first piece is as long as the reader's buffer.
static_assert(BufferedReader::kBufferSize > kMinimumDetailLength);

// The size test comes first, so an empty line never reaches line[0]; 66 bytes also cover the
// masked offsets 53 to 59.
bool IsDetailLine(std::string_view line) {
    return line.size() >= kMinimumDetailLength && line[0] >= '0' && line[0] <= '9';
}

}  // namespace

ProcessResult ProtectListFile(Platform& platform, const std::string& path, int* changed, const SpaceReserve& reserve) {
    const Opened source = platform.OpenRead(path);
    if (!source.file) return {ProcessResult::Ending::NotOpened, source.status};
    WorkCopy work(platform, *source.file, reserve);
    if (!work.IsOpen()) return {ProcessResult::Ending::NoWorkCopy, work.CreateStatus()};

    // A line longer than the reader's buffer comes in pieces; the first
    // holds the card columns.
    BufferedReader reader(*source.file);
    LinePiece piece;
    while (reader.ReadLinePiece(piece)) {
        const std::string_view text = piece.text;
        // Later pieces are copied as they are, since one starting with a digit would pass for a
        // detail line.
        if (piece.first && IsDetailLine(text) && text.substr(kMaskStart, kMaskWidth) != kMask) {
            work.Writer().Write(text.data(), kMaskStart);
            work.Writer().Write(kMask.data(), kMaskWidth);
            work.Writer().Write(text.data() + kMaskStart + kMaskWidth, text.size() - kMaskStart - kMaskWidth);
            // Adds to the caller's count without resetting it; lines already masked are not
            // counted.
            if (changed) ++*changed;
        } else {
            work.Writer().Write(text.data(), text.size());
        }
        // Ending the line after an earlier piece would split a long line in two.
        if (piece.last) work.Writer().EndLine();
    }
    work.Finish();
    return ReplaceResult(work.ReplaceFile());
}

}  // namespace kov
