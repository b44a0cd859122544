#include "app/CardCleanDlg.h"
#include "platform/BufferedReader.h"
#include "protect/WorkCopy.h"

namespace {

constexpr std::size_t kMinimumDetailLength = 66;
constexpr std::size_t kMaskStart = 53;
constexpr std::size_t kMaskWidth = 7;

bool IsDetailLine(const std::string& line) {
    return line.size() >= kMinimumDetailLength && line[0] >= '0' && line[0] <= '9';
}

}  // namespace

// Masks characters 53 to 59 of every detail line of a list report (longer
// than 65 characters, starting with a digit) with 'x', copying every other
// line; every line is written with CR LF. Returns 0, 1 when the file cannot
// be opened, 2 when the work copy cannot be made.
int CCardCleanDlg::ProtectListFile(std::string path) {
    const auto source = m_platform.OpenRead(path);
    if (!source) return 1;
    kov::WorkCopy work(m_platform, path);
    if (!work.IsOpen()) return 2;

    kov::BufferedReader reader(*source);
    std::string line;
    while (reader.ReadLine(line)) {
        if (IsDetailLine(line)) line.replace(kMaskStart, kMaskWidth, kMaskWidth, 'x');
        work.Writer().WriteLine(line);
    }
    source->Close();
    work.Finish();
    work.ReplaceFile();
    return 0;
}
