/*
 * Works the real native windows of the logon, help, about and main dialogs and checks both what is
 * on the screen and what the dialogs hand back. Each test first gives the robot a list of steps
 * under the id of a dialog's template and then calls DoModal, which returns only when the dialog
 * has ended; the steps run while it is open. A step that returns a condition serves as a wait, for
 * instance until typed text has arrived. ExpectNoFailures comes last, so that a step the robot
 * could not carry out fails the test too.
 */
#include "res/BuildStamp.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/HelpMsgDlg.h"
#include "dialogs/LogonDlg.h"
#include "res/Resources.h"
#include "tests/win32gui/NativeDialogsFixture.h"
#include "util/FileError.h"

namespace {

using kovtest::NativeDialogsFixture;
using Key = ui::Win32Robot::Key;

class DialogWindowsTest : public NativeDialogsFixture {
protected:
    // A step that checks the window's client area is the template's size in
    // the dialog units of its font.
    Step IsTemplateSize() {
        return [this](ui::Dialog& d) {
            const ui::DialogTemplate& tmpl = d.Template();
            // The template's size is converted for this very window, so the expected pixels follow
            // the font really in use and no fixed size has to be kept here.
            EXPECT_EQ(robot.ClientRect(d), robot.ToPixels(d, {0, 0, tmpl.width, tmpl.height})) << tmpl.caption;
            // Backs up the check above: if the conversion handed the units back unchanged, both
            // sides could agree on a window that is far too small.
            EXPECT_GT(robot.ClientRect(d).right, tmpl.width) << "dialog units are larger than pixels";
            return true;
        };
    }
};

// Typing goes into the models, the password edit masks it, and Enter in
// the password edit is the OK button.
TEST_F(DialogWindowsTest, LogonTakesWhatIsTypedAndEnterIsOk) {
    CLogonDlg logon;
    robot.WhenShown(res::IDD_LOGON, {
                                        IsTemplateSize(),
                                        [this](ui::Dialog& d) {
                                            EXPECT_TRUE(robot.MasksTyping(d, res::IDC_LOGON_PASSWORD));
                                            // The user name is asked as well, because a
                                            // MasksTyping that said yes to every edit would
                                            // otherwise pass.
                                            EXPECT_FALSE(robot.MasksTyping(d, res::IDC_LOGON_USER));
                                            robot.Type(d, res::IDC_LOGON_USER, "operator");
                                            return true;
                                        },
                                        [this](ui::Dialog& d) {
                                            robot.Type(d, res::IDC_LOGON_PASSWORD, "SECRET1");
                                            return true;
                                        },
                                        [](ui::Dialog& d) {
                                            // Waits until the whole password is in the edit, so
                                            // that the picture shows it and Enter does not
                                            // overtake the last characters.
                                            return d.Item(res::IDC_LOGON_PASSWORD).GetWindowText() == "SECRET1";
                                        },
                                        Screenshot("logon"),
                                        PressKey(Key::Enter),
                                    });

    EXPECT_EQ(logon.DoModal(), ui::IDOK);
    // The window is closed by now, so these values are what the dialog object kept of the two
    // edits.
    EXPECT_EQ(logon.m_strUserName, "operator");
    EXPECT_EQ(logon.m_strPassword, "SECRET1");
    ExpectNoFailures();
}

// Escape and the close box (Alt+F4 is its key) are Cancel, without a
// message.
TEST_F(DialogWindowsTest, EscapeAndTheCloseBoxCancelTheLogon) {
    for (const Key key : {Key::Escape, Key::AltF4}) {
        // Each key gets a new dialog, so the second round starts with nothing typed and nothing
        // left from the first.
        CLogonDlg logon;
        robot.WhenShown(res::IDD_LOGON, {
                                            [this](ui::Dialog& d) {
                                                // Something has to be typed first: only then does
                                                // the empty password below show that Cancel drops
                                                // the input, and not merely that there was none.
                                                robot.Type(d, res::IDC_LOGON_PASSWORD, "x");
                                                return true;
                                            },
                                            PressKey(key),
                                        });
        EXPECT_EQ(logon.DoModal(), ui::IDCANCEL);
        EXPECT_EQ(logon.m_strPassword, "");
    }
    // Asked after both rounds: no window may still be registered with the renderer.
    EXPECT_TRUE(kovtest::NativeRenderer().Views().empty());
    ExpectNoFailures();
}

// OK ends it with OK; Escape with Cancel, although its Cancel button is
// hidden.
TEST_F(DialogWindowsTest, HelpShowsTheHelpTextAndEndsWithOkOrEscape) {
    CHelpMsgDlg help;
    robot.WhenShown(res::IDD_HELP_MSG, {
                                           IsTemplateSize(),
                                           [this](ui::Dialog& d) {
                                               EXPECT_EQ(robot.ShownText(d, res::IDC_HELP_TEXT), kHelpText);
                                               return true;
                                           },
                                           Screenshot("help"),
                                           Press(ui::IDOK),
                                       });
    EXPECT_EQ(help.DoModal(), ui::IDOK);

    // The same object is shown a second time, with steps of its own for that showing. It also
    // proves that the dialog can be opened again after it has ended.
    robot.WhenShown(res::IDD_HELP_MSG, {PressKey(Key::Escape)});
    EXPECT_EQ(help.DoModal(), ui::IDCANCEL);
    ExpectNoFailures();
}

// The About item is in the real system menu, and the keyboard opens it
// there: Alt+Space, then Up to the last item, then Enter.
TEST_F(DialogWindowsTest, AboutItemOfTheSystemMenuOpensTheAboutWindow) {
    // The keys below reach About only while it is the last item of the menu. OnInitDialog appends
    // it last; an item appended after it would be opened in its place.
    kovtest::MainWindowDlg main;
    std::string shownVersion;
    bool aboutClosed = false;
    // Two lists of steps interlock here. Enter on the menu item leads to OnSysCommand, which runs
    // the about window modally inside the main dialog's own DoModal. The main list then waits for
    // aboutClosed, which the last step of the about list sets, and only after that presses Cancel.
    robot.WhenShown(res::IDD_CARDCLEAN_DIALOG, {
                                                   IsTemplateSize(),
                                                   [this](ui::Dialog& d) {
                                                       // The & is part of the item's text and marks the
                                                       // letter that is underlined in the menu.
                                                       EXPECT_EQ(robot.SystemMenuItem(d, res::IDM_ABOUTBOX),
                                                                 "&About KOV_PCI_UTIL...");
                                                       return true;
                                                   },
                                                   Screenshot("main"),
                                                   PressKey(Key::AltSpace),
                                                   PressKey(Key::Up),
                                                   PressKey(Key::Enter),
                                                   [&](ui::Dialog&) { return aboutClosed; },
                                                   Press(ui::IDCANCEL),
                                               });
    robot.WhenShown(res::IDD_ABOUTBOX, {
                                           IsTemplateSize(),
                                           [&](ui::Dialog& d) {
                                               shownVersion = robot.ShownText(d, res::IDC_ABOUT_VERSION);
                                               return true;
                                           },
                                           Screenshot("about"),
                                           [&](ui::Dialog&) {
                                               robot.Press(Key::Enter);
                                               // An assignment and not a comparison: it sets the
                                               // flag the main dialog's steps wait for and at the
                                               // same time yields true, which ends this step.
                                               return aboutClosed = true;
                                           },
                                       });

    EXPECT_EQ(main.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(shownVersion, VersionLine());
    ExpectNoFailures();
}

// The hidden OK button is still the default: Enter in an edit ends the
// dialog with OK.
TEST_F(DialogWindowsTest, EnterInAnEditIsTheHiddenOkButton) {
    kovtest::MainWindowDlg main;
    robot.WhenShown(res::IDD_CARDCLEAN_DIALOG, {
                                                   [this](ui::Dialog& d) {
                                                       // The step after this one waits for the x to arrive,
                                                       // so Enter is pressed only when the typing has
                                                       // reached the edit.
                                                       robot.Type(d, res::IDC_STATUS, "x");
                                                       return true;
                                                   },
                                                   [](ui::Dialog& d) { return d.Item(res::IDC_STATUS).GetWindowText() == "x"; },
                                                   PressKey(Key::Enter),
                                               });

    // The test registers no handler for OK, so this result comes from the dialog's own handling of
    // the default button.
    EXPECT_EQ(main.DoModal(), ui::IDOK);
    ExpectNoFailures();
}

// A file error raised by a command is shown in the standard error box,
// captioned with the application's title, and the dialog goes on.
TEST_F(DialogWindowsTest, FileErrorOfACommandIsShownInTheStandardBox) {
    kovtest::MainWindowDlg main;
    const kov::FileError error(kov::FileError::Cause::SharingViolation, "c:\\bdrive\\QU00000001.QUE");
    // The exception leaves the handler, so the dialog has to catch it for DoModal to carry on.
    // throw copies the error, and the original stays available for the comparison of the text at
    // the end.
    main.On(res::IDC_PROCESS_QUES, [&] { throw error; });
    std::string caption;
    std::string text;
    // The box's caption is stored before its text. The step that waits for a text that is not
    // empty therefore finds both filled in.
    robot.WhenMessageBox([&](const std::string& boxCaption, const std::string& boxText, const ui::Image& picture) {
        caption = boxCaption;
        text = boxText;
        SaveScreenshot(picture, "file-error");
    });
    robot.WhenShown(res::IDD_CARDCLEAN_DIALOG, {
                                                   Press(res::IDC_PROCESS_QUES),
                                                   [&](ui::Dialog&) { return !text.empty(); },
                                                   Press(ui::IDCANCEL),
                                               });

    // Cancel came after the error box, so this result shows that the dialog still took commands.
    EXPECT_EQ(main.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(caption, "KOV_PCI_UTIL");
    EXPECT_EQ(text, error.what());
    ExpectNoFailures();
}

}  // namespace
