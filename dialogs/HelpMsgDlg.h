#pragma once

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

// The switches that prove what a run does and leaves, printed after the
// help text when it goes to standard output.
extern const char* const kProofSwitchesHelpText;
