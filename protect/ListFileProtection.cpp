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

bool IsDetailLine(std::string_view line) {
    return line.size() >= kMinimumDetailLength && line[0] >= '0' && line[0] <= '9';
}

}  // namespace

ProcessResult ProtectListFile(Platform& platform, const std::string& path, int* changed, const SpaceReserve& reserve) {
    const Opened source = platform.OpenRead(path);
    if (!source.file) return {ProcessResult::Ending::NotOpened, source.status};
    WorkCopy work(platform, *source.file, reserve);
    if (!work.IsOpen()) return {ProcessResult::Ending::NoWorkCopy, work.CreateStatus()};

    BufferedReader reader(*source.file);
    std::string_view line;
    while (reader.ReadLine(line)) {
        if (IsDetailLine(line) && line.substr(kMaskStart, kMaskWidth) != kMask) {
            work.Writer().Write(line.data(), kMaskStart);
            work.Writer().Write(kMask.data(), kMaskWidth);
            work.Writer().WriteLine(line.substr(kMaskStart + kMaskWidth));
            if (changed) ++*changed;
        } else {
            work.Writer().WriteLine(line);
        }
    }
    work.Finish();
    return ReplaceResult(work.ReplaceFile());
}

}  // namespace kov
