#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/CommandLineInfo.h"
#include "dialogs/HelpMsgDlg.h"
#include "run/Outcome.h"
#include "settings/Settings.h"
#include "platform/Platform.h"

// The application: parses the command line and runs the main dialog once.
class CCardCleanApp {
public:
    // Returns the process's exit status (kov::ExitStatus). Where no window
    // can be shown, the interactive mode does nothing. The help is answered
    // before the dialog, which never sees it (AnswerFromCommandLine). The
    // verification scan runs instead of the dialog, or after the automatic
    // run when both are asked for.
    int InitInstance(const std::vector<std::string>& arguments, kov::Platform& platform,
                     const kov::Settings& settings);

    CCardCleanCommandLineInfo m_cmdInfo;
    // What InitInstance did, for the reports made after it: its status, and
    // the counts, problems and times of the run or scan, if one ran.
    kov::Outcome m_outcome;

private:
    // The run, scan or dialog session the command line asks for.
    kov::Outcome Session(kov::Platform& hostPlatform, const kov::Settings& settings);
};

// Answers what the command line alone settles, before any setting is read
// and with nothing done on the drive: a usage error (on standard error, with
// the usage), the version, or the help (in its window where one can be
// shown, else on standard output). Returns the exit status then, and
// nothing when the run goes on.
std::optional<int> AnswerFromCommandLine(const CCardCleanCommandLineInfo& cmdInfo, kov::Platform& console);

// The printed help in the host's words: Windows where drive letters are the
// system's own.
HelpForms HostHelpForms();
