/*
 * Holds the command-line help in two forms, a short text for the help window and a longer one for
 * standard output, together with the usage synopsis. The window's text is one constant that the
 * dialog puts into its static control at initialisation. The printed text is joined on request
 * from fixed pieces, of which the dialog switches, the examples and one word differ between POSIX
 * and Windows. The synopsis is also a piece of the printed help, so a change to it shows in both
 * places.
 */
#include "dialogs/HelpMsgDlg.h"

#include "res/Resources.h"

// A namespace-scope const is internal to its file by default; the extern declaration in the header
// is what lets other files link to this one and to kUsageText.
const char* const kHelpText =
    "This utility can help you clean files which may violate PCI DSS compliance.\n\nExit all other programs before "
    "running this utility.\n\nCommand Line Use: KOV_PCI_UTIL [-AUTORUN] [-GUI]\n\n-AUTORUN Runs utility automaticly. "
    "This will clean the following folders.\n\nc:\\bdrive, c:\\bdrive\\zback, c:\\report, c:\\rundir, "
    "c:\\pos\\deposits, c:\\ddrive\n\n-GUI will show the graphical user interface. You must know the password to use "
    "this feature\n\nNote only files of known types are processed. A log c:\\pos\\KOV_PCI.LOG of processed files "
    "will be created.";

// Ends with a newline, so the single "\n" that ConsoleHelpText adds after it leaves a blank line.
const char* const kUsageText =
    "usage: kov_pci_util [-AUTORUN [-DRYRUN]] [-VERIFY[:FILE] [-ALLDRIVES]] [-GUI]\n"
    "       kov_pci_util -HELP | -VERSION\n"
    "       (or the long forms --autorun, --dry-run, --verify[=FILE], --all-drives,\n"
    "       --gui, --help, --version)\n";

namespace {

constexpr const char* kConsoleHelpIntro =
    "This utility can help you clean files which may violate PCI DSS compliance.\n"
    "Exit all other programs before running this utility.\n";

// Lines are broken by hand to stay within the 79 columns the header promises, so a reworded line
// may need breaking again.
constexpr const char* kConsoleHelpSwitches =
    "A switch starts with - or / and may be written in any case; its long form\n"
    "starts with --. An unknown switch or a plain word is refused (status 2).\n"
    "\n"
    "-AUTORUN Runs utility automaticly. This will clean the following folders:\n"
    "    c:\\bdrive, c:\\bdrive\\zback, c:\\report, c:\\rundir, c:\\pos\\deposits,\n"
    "    c:\\ddrive. No window is shown. Long form: --autorun\n"
    "-DRYRUN With -AUTORUN, runs the whole sequence and writes nothing at all on\n"
    "    the drive: the log lines go to standard output instead, with a line for\n"
    "    each file and member it would change. Long form: --dry-run\n"
    "-VERIFY Scans the files the folder jobs take, every member of their\n"
    "    archives and c:\\PCITEMP for card numbers left in the clear, and lists\n"
    "    each one masked (first six and last four digits) with its file, member\n"
    "    and byte offset. Nothing is changed; the activity log gets one summary\n"
    "    line. With -AUTORUN the scan runs after the sequence.\n"
    "    Long form: --verify\n"
    "-VERIFY:FILE Also writes the list to FILE, a new file, as JSON Lines.\n"
    "    Long form: --verify=FILE\n"
    "-ALLDRIVES With -VERIFY, widens the scan to every file on the fixed drives.\n"
    "    Long form: --all-drives\n";

// What the dialogs need, and the examples, in the words of each system's
// administrators: a display and a shell's paths, or the desktop, an elevated
// prompt and a Windows path.
constexpr const char* kPosixDialogSwitches =
    "-GUI Shows the graphical user interface. You must know the password to use\n"
    "    this feature, and it needs a display. Long form: --gui\n"
    "-HELP, -H, -? Shows this help (in a window when there is a display).\n"
    "    Long form: --help\n";

// Describes the same switches as the POSIX piece, so a switch added to one belongs in the other
// too.
constexpr const char* kWindowsDialogSwitches =
    "-GUI Shows the graphical user interface. You must know the password to use\n"
    "    this feature, and it needs the desktop and a command prompt run as\n"
    "    administrator. Long form: --gui\n"
    "-HELP, -H, -? Shows this help (in a window when there is a desktop).\n"
    "    Long form: --help\n";

// This is plain text that enforces nothing: a change to the order of precedence or to the limit of
// ten must be repeated here by hand.
constexpr const char* kConsoleHelpRules =
    "-VERSION Prints the release and the build stamp. Long form: --version\n"
    "-DIR Accepted, and does nothing.\n"
    "\n"
    "-AUTORUN wins over -VERIFY alone, which wins over -GUI, which wins over\n"
    "-HELP. Only the first ten switches count; -DIR is not counted. Only files\n"
    "of known types are processed. A log c:\\pos\\KOV_PCI.LOG of processed files\n"
    "will be created.\n"
    "\n";

constexpr const char* kPosixExamples =
    "Examples: kov_pci_util -AUTORUN -DRYRUN\n"
    "          kov_pci_util --verify=/root/pci-scan.jsonl --all-drives\n";

constexpr const char* kWindowsExamples =
    "Examples: kov_pci_util -AUTORUN -DRYRUN\n"
    "          kov_pci_util -VERIFY:C:\\Users\\Admin\\pci-scan.jsonl -ALLDRIVES\n";

// "display" or "desktop" goes between the two parts.
constexpr const char* kExitStatusStart =
    "\n"
    "Exit status:\n"
    "  0  normal end; the scan found no card numbers in the clear\n"
    "  1  a file error left a file undone; the others were done\n"
    "  2  nothing was run: bad settings, a usage error, no ";
// Begins with a space because it continues the sentence after the inserted word: "no display for
// -GUI, a". Both words have seven letters, so the line is equally long on either system.
constexpr const char* kExitStatusRest =
    " for -GUI, a\n"
    "     wrong -GUI password, or a report file or the run lock that cannot be\n"
    "     created\n"
    "  3  the scan found card numbers in the clear\n"
    "  4  another run held the drive, and this one did nothing\n"
    "  5  finished, but something was skipped, failed or not read; the activity\n"
    "     log and standard error name each\n"
    "  6  the scan's report could not be written (a full disk most often); the\n"
    "     scan ended there\n";

}  // namespace

std::string ConsoleHelpText(HelpForms forms) {
    const bool windows = forms == HelpForms::Windows;
    // The first piece is made a std::string because two char pointers cannot be added. The
    // parentheses around each choice are needed too, since + binds tighter than ?:.
    return std::string(kConsoleHelpIntro) + "\n" + kUsageText + "\n" + kConsoleHelpSwitches +
           (windows ? kWindowsDialogSwitches : kPosixDialogSwitches) + kConsoleHelpRules +
           (windows ? kWindowsExamples : kPosixExamples) + kExitStatusStart + (windows ? "desktop" : "display") +
           kExitStatusRest;
}

CHelpMsgDlg::CHelpMsgDlg() : ui::Dialog(res::HelpDialogTemplate()), m_staticText(Item(res::IDC_HELP_TEXT)) {}

bool CHelpMsgDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    m_staticText.SetWindowText(kHelpText);
    return true;
}
