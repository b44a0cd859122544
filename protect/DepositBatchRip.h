#pragma once

#include <functional>
#include <string>

#include "platform/Platform.h"
#include "platform/SpaceReserve.h"
#include "protect/ProcessResult.h"
#include "util/FileError.h"

namespace kov {

// Shows the operator a file error that was caught and not passed on.
using FileErrorReporter = std::function<void(const FileError&)>;

// Strips a deposit batch file to its first two and its last non-blank lines,
// dropping the detail lines (and any card data in them) and the blank lines.
// Ends NotOpened, NoWorkCopy or ChangedMeanwhile (with why) when it could
// not do that, and NotReadToEnd when the file cannot be read to its end
// (that read error goes to reportReadError): a file read only in part is
// never replaced, since its closing line would be lost. A write or replace
// error raises FileError. removed, when given, receives the number of lines
// left out. The work copy keeps the drive's reserve free, as the queue
// file processor's does.
ProcessResult RipDepositBatch(Platform& platform, const std::string& path, const FileErrorReporter& reportReadError,
                              int* removed = nullptr, const SpaceReserve& reserve = {});

}  // namespace kov
