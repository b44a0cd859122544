#pragma once

#include "app/CommandLineInfo.h"
#include "platform/Platform.h"

// The verification scan the command line asked for: the report on standard
// output, in the report file when one was named, and one summary line in
// the activity log. Returns the exit status: 0 no clear card number found,
// 3 some found, 2 the report file could not be created (nothing scanned).
int RunVerifyCommand(kov::Platform& platform, const CCardCleanCommandLineInfo& cmdInfo);
