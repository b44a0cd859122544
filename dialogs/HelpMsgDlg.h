#pragma once

#include <string>

#include "ui/Dialog.h"

// Shows the command-line help text.
class CHelpMsgDlg : public ui::Dialog {
public:
    CHelpMsgDlg();
    bool OnInitDialog() override;

    ui::Static& m_staticText;
};

// The command-line help, as the help dialog shows it.
extern const char* const kHelpText;

// Whose words the printed help speaks: a POSIX shell's, or a Windows
// prompt's (its paths, the desktop, a prompt run as administrator).
enum class HelpForms { Posix, Windows };

// The help printed on standard output where no window can show it: every
// switch with its long form and every exit status, in lines of at most 79
// columns.
std::string ConsoleHelpText(HelpForms forms);

// The synopsis printed after a usage error.
extern const char* const kUsageText;
