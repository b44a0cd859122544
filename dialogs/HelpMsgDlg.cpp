#include "dialogs/HelpMsgDlg.h"

#include "res/Resources.h"

const char* const kHelpText =
    "This utility can help you clean files which may violate PCI DSS compliance.\n\nExit all other programs before "
    "running this utility.\n\nCommand Line Use: KOV_PCI_UTIL [-AUTORUN] [-GUI]\n\n-AUTORUN Runs utility automaticly. "
    "This will clean the following folders.\n\nc:\\bdrive, c:\\bdrive\\zback, c:\\report, c:\\rundir, "
    "c:\\pos\\deposits, c:\\ddrive\n\n-GUI will show the graphical user interface. You must know the password to use "
    "this feature\n\nNote only files of known types are processed. A log c:\\pos\\KOV_PCI.LOG of processed files "
    "will be created.";

const char* const kProofSwitchesHelpText =
    "-VERIFY scans the files the folder jobs take, every member of their archives and c:\\PCITEMP for card "
    "numbers left in the clear, and lists each one masked (first six and last four digits) with its file, member "
    "and byte offset. -VERIFY:FILE also writes the list to FILE, a new file, as JSON Lines. -ALLDRIVES widens the "
    "scan to every file on the fixed drives. With -AUTORUN the scan runs after the sequence. Nothing is changed; "
    "the activity log gets one summary line.\n\nExample: KOV_PCI_UTIL -VERIFY:/root/pci-scan.jsonl -ALLDRIVES\n\n"
    "-DRYRUN with -AUTORUN runs the whole sequence and writes nothing at all on the drive: the log lines go to "
    "standard output instead, with a line for each file and member it would change.\n\nExample: KOV_PCI_UTIL "
    "-AUTORUN -DRYRUN\n\n"
    "Exit status: 0 normal end, nothing found; 1 a file error ended the run; 2 bad settings, no display, or a "
    "report file that cannot be created; 3 the scan found card numbers in the clear.";

CHelpMsgDlg::CHelpMsgDlg() : ui::Dialog(res::HelpDialogTemplate()), m_staticText(Item(res::IDC_HELP_TEXT)) {}

bool CHelpMsgDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    m_staticText.SetWindowText(kHelpText);
    return true;
}
