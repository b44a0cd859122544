#pragma once

#include <string>
#include <vector>

#include "app/CommandLineInfo.h"
#include "settings/Settings.h"
#include "platform/Platform.h"

// The application: parses the command line and runs the main dialog once.
class CCardCleanApp {
public:
    // Returns the process's exit status: 0 a normal end, 1 a file error
    // ended the run, 2 the interactive mode was asked for where no window
    // can be shown, 3 the verification scan found card numbers in the
    // clear, 4 another run held the drive and nothing was done. Asked for
    // help there, the help text goes to standard output instead of its
    // dialog. The verification scan runs instead of the dialog, or after
    // the automatic run when both are asked for.
    int InitInstance(const std::vector<std::string>& arguments, kov::Platform& platform,
                     const kov::Settings& settings);

    CCardCleanCommandLineInfo m_cmdInfo;
};
