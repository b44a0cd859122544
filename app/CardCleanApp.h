#pragma once

#include <string>
#include <vector>

#include "app/CommandLineInfo.h"
#include "settings/Settings.h"
#include "platform/Platform.h"

// The application: parses the command line and runs the main dialog once.
class CCardCleanApp {
public:
    // Returns the process's exit status (kov::ExitStatus). Where no window
    // can be shown, the interactive mode does nothing, and the help text
    // goes to standard output instead of its dialog. The verification scan
    // runs instead of the dialog, or after the automatic run when both are
    // asked for.
    int InitInstance(const std::vector<std::string>& arguments, kov::Platform& platform,
                     const kov::Settings& settings);

    CCardCleanCommandLineInfo m_cmdInfo;
};
