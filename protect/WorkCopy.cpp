/*
 * Builds the rewritten file under a temporary name next to the original. Callers check IsOpen,
 * write through Writer, then call Finish and ReplaceFile in that order.
 */
#include "protect/WorkCopy.h"

namespace kov {

WorkCopy::WorkCopy(Platform& platform, const std::string& filePath)
    : platform_(platform), filePath_(filePath), path_(PathFor(filePath)), file_(platform.CreateWrite(path_)) {
    if (file_) writer_ = std::make_unique<BufferedWriter>(*file_);
}

WorkCopy::~WorkCopy() {
    if (!file_ || finished_) return;
    // The writer refers to the file, so it goes first.
    writer_.reset();
    file_.reset();  // closes quietly, releasing the lock so the file can go
    platform_.DeleteFile(path_);
}

std::string WorkCopy::PathFor(const std::string& filePath) {
    const auto slash = filePath.rfind('\\');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // "C:\pos\a.dat" gives "C:\pos\~a.dat"; a name without a backslash just gets the "~" in front.
    return filePath.substr(0, nameStart) + "~" + filePath.substr(nameStart);
}

void WorkCopy::Finish() {
    writer_->Finish();
    finished_ = true;
}

void WorkCopy::ReplaceFile() {
    if (platform_.Status(filePath_)) platform_.Replace(path_, filePath_);
}

}  // namespace kov
