#pragma once

#include <functional>
#include <string>

#include "platform/Platform.h"
#include "util/FileError.h"

namespace kov {

// Shows the operator a file error that was caught and not passed on.
using FileErrorReporter = std::function<void(const FileError&)>;

// Strips a deposit batch file to its first two and its last non-blank lines,
// dropping the detail lines (and any card data in them) and the blank lines.
// Returns 0, or 1 when the file cannot be opened, the work copy cannot be
// made, or the file cannot be read to its end (that read error goes to
// reportReadError): a file read only in part is never replaced, since its
// closing line would be lost; kFileChangedMeanwhile when another program
// changed it meanwhile. A write or replace error raises FileError.
// removed, when given, receives the number of lines left out.
int RipDepositBatch(Platform& platform, const std::string& path, const FileErrorReporter& reportReadError,
                    int* removed = nullptr);

}  // namespace kov
