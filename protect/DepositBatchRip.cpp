#include <optional>

#include "app/CardCleanDlg.h"
#include "platform/BufferedReader.h"
#include "platform/FileError.h"
#include "protect/WorkCopy.h"

namespace {

bool IsBlank(const std::string& line) {
    return line.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

}  // namespace

// Strips a deposit batch file to its first two and its last non-blank lines,
// dropping the detail lines (and any card data in them) and the blank lines.
// Returns 0, or 1 when the file cannot be opened, the work copy cannot be
// made, or the file cannot be read to its end: a file read only in part is
// never replaced, since its closing line would be lost.
int CCardCleanDlg::RipDepositBatch(std::string path) {
    const auto source = m_platform.OpenRead(path);
    if (!source) return 1;
    kov::WorkCopy work(m_platform, path);
    if (!work.IsOpen()) return 1;

    kov::BufferedReader reader(*source);
    int headerLines = 0;
    std::optional<std::string> closingLine;
    std::string line;
    try {
        while (reader.ReadLine(line)) {
            if (IsBlank(line)) continue;
            if (headerLines < 2) {
                work.Writer().WriteLine(line);
                ++headerLines;
            } else {
                closingLine = std::move(line);
            }
        }
    } catch (const kov::FileError& error) {
        ui::ReportFileError(error);
        return 1;
    }
    if (closingLine) work.Writer().WriteLine(*closingLine);
    work.Finish();
    source->Close();
    work.ReplaceFile();
    return 0;
}
