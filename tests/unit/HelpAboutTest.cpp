/*
 * Checks the help text, the about box and the application icon. The dialog tests queue a handler
 * with the headless renderer, trigger a command, and compare what the handler read while the modal
 * dialog was open. The console help is checked as plain text for both systems, without a dialog.
 */
#include <regex>
#include <sstream>

#include "res/BuildStamp.h"
#include "app/CardCleanApp.h"
#include "dialogs/AboutDlg.h"
#include "res/Resources.h"
#include "tests/support/DialogFixture.h"

namespace {

class HelpAboutTest : public kovtest::DialogFixture {
protected:
    // Runs the command and returns the text the help dialog showed.
    std::string HelpShownBy(const std::function<void()>& command) {
        std::string shown;
        // Has to be queued before the command runs, because the dialog opens and closes inside
        // that call. If no help dialog appears, the returned text stays empty and the comparison
        // fails.
        renderer.QueueModal(res::IDD_HELP_MSG,
                            [&shown](ui::Dialog& help) { shown = help.Item(res::IDC_HELP_TEXT).GetWindowText(); });
        command();
        return shown;
    }
};

// Written out in full so that a change to the wording shows up here. Its spelling has to match the
// resource exactly.
const std::string kExpectedHelp =
    "This utility can help you clean files which may violate PCI DSS compliance.\n\n"
    "Exit all other programs before running this utility.\n\n"
    "Command Line Use: KOV_PCI_UTIL [-AUTORUN] [-GUI]\n\n"
    "-AUTORUN Runs utility automaticly. This will clean the following folders.\n\n"
    "c:\\bdrive, c:\\bdrive\\zback, c:\\report, c:\\rundir, c:\\pos\\deposits, c:\\ddrive\n\n"
    "-GUI will show the graphical user interface. You must know the password to use this feature\n\n"
    "Note only files of known types are processed. A log c:\\pos\\KOV_PCI.LOG of processed files will be created.";

TEST_F(HelpAboutTest, HelpButtonAndHelpModeShowTheSameText) {
    // Help mode is answered before OpenInteractive() is called, so this text must not depend on a
    // logon.
    EXPECT_EQ(HelpShownBy([this] {
                  CCardCleanCommandLineInfo helpMode;
                  ParseCommandLine({"-HELP"}, helpMode);
                  AnswerFromCommandLine(helpMode, platform);
              }),
              kExpectedHelp);

    OpenInteractive();
    EXPECT_EQ(HelpShownBy([this] { dialog->OnCommand(res::IDC_HELP_BUTTON); }), kExpectedHelp);
}

// The printed help in both systems' words, wherever the tests run: every
// exit status, lines a console shows whole, and the example and the words of
// the one system only.
TEST(ConsoleHelp, ListsEveryExitStatusInShortLinesInEachSystemsWords) {
    struct Words {
        HelpForms forms;
        const char* example;
        const char* noWindows;
        // A word that belongs to the other system's help and must not appear anywhere in this one.
        const char* otherSystems;
    };
    for (const Words& words :
         {Words{HelpForms::Posix, "kov_pci_util --verify=/root/", "no display", "desktop"},
          Words{HelpForms::Windows, "kov_pci_util -VERIFY:C:\\Users\\", "no desktop", "display"}}) {
        const std::string help = ConsoleHelpText(words.forms);
        // Looks for the number at the start of a line, between two blanks on either side, so a
        // digit elsewhere in the text does not count as a listed status.
        for (int status = 0; status <= 6; ++status)
            EXPECT_NE(help.find("\n  " + std::to_string(status) + "  "), std::string::npos) << status << help;
        EXPECT_NE(help.find(words.example), std::string::npos) << help;
        EXPECT_NE(help.find(words.noWindows), std::string::npos) << help;
        EXPECT_EQ(help.find(words.otherSystems), std::string::npos) << help;
        std::istringstream lines(help);
        // At most 79 characters keeps a line from wrapping on a console 80 columns wide.
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    }
}

TEST_F(HelpAboutTest, AboutShowsTheMainDialogsVersionLineAndItsNote) {
    OpenInteractive();
    std::string version, note;
    // Capturing the locals by reference works because the handler runs inside OnSysCommand below,
    // while they still exist.
    renderer.QueueModal(res::IDD_ABOUTBOX, [&](ui::Dialog& about) {
        version = about.Item(res::IDC_ABOUT_VERSION).GetWindowText();
        note = about.Item(res::IDC_ABOUT_TEXT).GetWindowText();
    });
    dialog->OnSysCommand(res::IDM_ABOUTBOX);

    EXPECT_EQ(version, dialog->m_staticVersion.GetWindowText());
    // The day takes two places and is padded with a blank below ten, as in the compiler's
    // __DATE__, so both " 5" and "15" match.
    EXPECT_TRUE(std::regex_match(version, std::regex("Software Version [A-Z][a-z]{2} [ 123]\\d \\d{4} \\d\\d:\\d\\d:\\d\\d")))
        << version;
    EXPECT_EQ(note, "Currently only searches for and processes qu????????.que files.");
}

TEST_F(HelpAboutTest, MainDialogAndAboutBoxCarryTheApplicationIcon) {
    OpenInteractive();
    ASSERT_NE(dialog->GetIcon(true), nullptr);
    // Compares pointers, not pictures: the window, the drag icon and the about box must share one
    // icon object.
    EXPECT_EQ(dialog->GetIcon(true), dialog->OnQueryDragIcon());
    EXPECT_EQ(dialog->GetIcon(true)->width, 32);
    // Relies on the icon being the first control of the template, so a control added ahead of it
    // breaks this check.
    EXPECT_EQ(res::AboutDialogTemplate().controls[0].image, dialog->GetIcon(true));
}

}  // namespace
