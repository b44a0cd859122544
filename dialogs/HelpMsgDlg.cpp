#include "dialogs/HelpMsgDlg.h"

#include "res/Resources.h"

const char* const kHelpText =
    "This utility can help you clean files which may violate PCI DSS compliance.\n\nExit all other programs before "
    "running this utility.\n\nCommand Line Use: KOV_PCI_UTIL [-AUTORUN] [-GUI]\n\n-AUTORUN Runs utility automaticly. "
    "This will clean the following folders.\n\nc:\\bdrive, c:\\bdrive\\zback, c:\\report, c:\\rundir, "
    "c:\\pos\\deposits, c:\\ddrive\n\n-GUI will show the graphical user interface. You must know the password to use "
    "this feature\n\nNote only files of known types are processed. A log c:\\pos\\KOV_PCI.LOG of processed files "
    "will be created.";

CHelpMsgDlg::CHelpMsgDlg() : ui::Dialog(res::HelpDialogTemplate()), m_staticText(Item(res::IDC_HELP_TEXT)) {}

bool CHelpMsgDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    m_staticText.SetWindowText(kHelpText);
    return true;
}
