#pragma once

#include <string>

#include "platform/Platform.h"
#include "verify/VerifyReport.h"

namespace kov {

enum class ScanScope {
    JobPlaces,    // the files the folder jobs take, every member of their archives, the scratch folder
    FixedDrives,  // every file on the fixed drives, every member of every ZIP archive
};

// The scope as the report's header tells it: its name and each place read.
void DescribeScope(Platform& platform, ScanScope scope, ReportHeader& header);

// Looks for card numbers left in the clear and reports each one, and every
// file or member it could not read. Files are read by what they hold: ZIP
// archives of any name, and archives and gzip streams inside them, up to
// three deep. It only reads: nothing on the drive is written, created or held
// longer than its reading takes. An archive inside another is copied to a
// private file with no name in the host folder scratchFolder (the state
// folder); with none, it is reported as not read.
void RunVerifyScan(Platform& platform, ScanScope scope, VerifyReport& report, const std::string& scratchFolder);

}  // namespace kov
