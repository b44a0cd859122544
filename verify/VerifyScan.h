#pragma once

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
// file or member it could not read. It only reads: nothing on the drive is
// written, created or held longer than its reading takes.
void RunVerifyScan(Platform& platform, ScanScope scope, VerifyReport& report);

}  // namespace kov
