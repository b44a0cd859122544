/*
 * Runs the program with -GUI and plays an operator through its logon, main, help, about and
 * progress windows, then checks what they showed and what was logged. A test first gives the robot
 * a list of steps for each dialog id it expects, then calls Run, which returns the dialog result
 * once the windows have closed. Steps therefore have to be registered before Run, and control text
 * that is checked afterwards is copied into a local by a step while its window is open. Locals
 * captured by reference stay valid because the steps run inside Run.
 */
#include <thread>

#include "res/BuildStamp.h"
#include "dialogs/HelpMsgDlg.h"
#include "dialogs/ProcessingDlg.h"
#include "res/Resources.h"
#include "tests/gui/GuiFixture.h"
#include "tests/support/ScreenImages.h"

namespace {

using kovtest::Difference;
using kovtest::GuiFixture;
using kovtest::PixelAt;
using kovtest::TextLines;
using Step = ui::WxRobot::Step;

class DialogWindowsTest : public GuiFixture {
protected:
    // Makes a step out of a capture, so its place in the list decides which state of the window is
    // saved. The name is captured by value because the step runs long after this call has
    // returned.
    Step Screenshot(const std::string& name) {
        return [this, name](ui::Dialog& d) {
            SaveScreenshot(robot.Capture(d), name);
            return true;
        };
    }

    // The whole log of a run that processed nothing: a separator, then the totals with both counts
    // at 0.
    const std::vector<std::string> kZeroTotals{"================================================================",
                                               "ToTal Archives Processed 0\tTotal Files Processed 0"};
};

// Dialog text is drawn crisp, in black: a row is text where a pixel is dark.
constexpr int kTextDarkness = 200;

// The two edits are filled in separate steps, and OK is pressed after the password has been read
// back.
TEST_F(DialogWindowsTest, LogonInAWindowOpensTheMainDialogAndCancelEndsIt) {
    bool mainShown = false;
    robot.WhenShown(res::IDD_LOGON, {
                                        [this](ui::Dialog& logon) {
                                            robot.Type(logon, res::IDC_LOGON_USER, "operator");
                                            return true;
                                        },
                                        [this](ui::Dialog& logon) {
                                            robot.Type(logon, res::IDC_LOGON_PASSWORD, "SECRET1");
                                            return true;
                                        },
                                        [](ui::Dialog& logon) {
                                            // Holds the screenshot and OK back until the edit has
                                            // the full password, since the step yields true for
                                            // the complete text and false for a partial one.
                                            return logon.Item(res::IDC_LOGON_PASSWORD).GetWindowText() == "SECRET1";
                                        },
                                        Screenshot("logon"),
                                        Press(ui::IDOK),
                                    });
    // The assignment in the first step is also its result, so it records that the main dialog
    // appeared and reports success at once.
    robot.WhenShown(res::IDD_CARDCLEAN_DIALOG, {
                                                   [&](ui::Dialog&) { return mainShown = true; },
                                                   Screenshot("main"),
                                                   Press(ui::IDCANCEL),
                                               });

    EXPECT_EQ(Run({"-GUI"}), ui::IDCANCEL);
    EXPECT_TRUE(mainShown);
    // Comparing with an empty vector, instead of asking for empty(), makes a failing test print
    // the robot's messages.
    EXPECT_EQ(robot.Failures(), std::vector<std::string>{});
    EXPECT_EQ(LogLines(), kZeroTotals);
}

// The help text is copied while the window is open, then compared in full with kHelpText after
// Run.
TEST_F(DialogWindowsTest, HelpButtonOpensTheHelpWindow) {
    std::string shownHelp;
    LogOnWhenAsked();
    robot.WhenShown(res::IDD_CARDCLEAN_DIALOG, {Press(res::IDC_HELP_BUTTON), Press(ui::IDCANCEL)});
    robot.WhenShown(res::IDD_HELP_MSG, {
                                           [&](ui::Dialog& help) {
                                               shownHelp = help.Item(res::IDC_HELP_TEXT).GetWindowText();
                                               return true;
                                           },
                                           Screenshot("help"),
                                           Press(ui::IDOK),
                                       });

    EXPECT_EQ(Run({"-GUI"}), ui::IDCANCEL);
    EXPECT_EQ(shownHelp, kHelpText);
    EXPECT_EQ(robot.Failures(), std::vector<std::string>{});
}

TEST_F(DialogWindowsTest, AboutItemOfTheContextMenuOpensTheAboutWindow) {
    std::string aboutVersion;
    LogOnWhenAsked();
    // The right click and the keys are separate steps because the keys are meant for the menu
    // which the click opens. One Down and an Enter then choose the About item.
    robot.WhenShown(res::IDD_CARDCLEAN_DIALOG, {
                                                   [this](ui::Dialog& main) {
                                                       robot.RightClick(main);
                                                       return true;
                                                   },
                                                   [this](ui::Dialog& main) {
                                                       robot.Press(main, ui::WxRobot::Key::Down);
                                                       robot.Press(main, ui::WxRobot::Key::Enter);
                                                       return true;
                                                   },
                                                   Press(ui::IDCANCEL),
                                               });
    robot.WhenShown(res::IDD_ABOUTBOX, {
                                           [&](ui::Dialog& about) {
                                               aboutVersion = about.Item(res::IDC_ABOUT_VERSION).GetWindowText();
                                               return true;
                                           },
                                           Screenshot("about"),
                                           Press(ui::IDOK),
                                       });

    EXPECT_EQ(Run({"-GUI"}), ui::IDCANCEL);
    EXPECT_EQ(aboutVersion, VersionLine());
    EXPECT_EQ(robot.Failures(), std::vector<std::string>{});
}

// The sorted file list mirrors its model, and a click on its first line
// selects the model's first item.
TEST_F(DialogWindowsTest, ListLinesComeFromTheModelAndAClickSelectsInIt) {
    std::vector<int> selected;
    LogOnWhenAsked();
    // The paths are added in reverse of their sorted order: order.que goes in first, yet
    // "C:\bdrive" sorts before "C:\rundir". Index 0 is thus the queue file added second, which a
    // list kept in insertion order would not give.
    robot.WhenShown(res::IDD_CARDCLEAN_DIALOG, {
                                                   [this](ui::Dialog&) {
                                                       dialog->m_listFound.AddString("C:\\rundir\\order.que");
                                                       dialog->m_listFound.AddString("C:\\bdrive\\QU00000001.QUE");
                                                       return true;
                                                   },
                                                   [this](ui::Dialog& main) {
                                                       robot.ClickAt(main, res::IDC_FILES_FOUND_LIST, 30, 10);
                                                       return true;
                                                   },
                                                   [&](ui::Dialog&) {
                                                       // Yields true once the model has a selection, so the
                                                       // screenshot and Cancel come after the click has
                                                       // taken effect.
                                                       selected = dialog->m_listFound.GetSelItems();
                                                       return !selected.empty();
                                                   },
                                                   Screenshot("main-list"),
                                                   Press(ui::IDCANCEL),
                                               });

    EXPECT_EQ(Run({"-GUI"}), ui::IDCANCEL);
    EXPECT_EQ(selected, std::vector<int>{0});
    EXPECT_EQ(dialog->m_listFound.GetText(0), "C:\\bdrive\\QU00000001.QUE");
    EXPECT_EQ(robot.Failures(), std::vector<std::string>{});
}

// No steps are given for the main dialog, as a cancelled logon ends the run before it. The zero
// totals are logged even so.
TEST_F(DialogWindowsTest, EscapeCancelsTheLogonWithoutAMessage) {
    robot.WhenShown(res::IDD_LOGON, {[this](ui::Dialog& logon) {
                        robot.Press(logon, ui::WxRobot::Key::Escape);
                        return true;
                    }});

    EXPECT_EQ(Run({"-GUI"}), ui::IDCANCEL);
    EXPECT_EQ(LogLines(), kZeroTotals);
    EXPECT_TRUE(kovtest::GuiRenderer().Views().empty());
    EXPECT_EQ(robot.Failures(), std::vector<std::string>{});
}

TEST_F(DialogWindowsTest, EnterInAnEditIsTheHiddenOkButton) {
    // Puts a file in the folder beforehand, so that its absence after the run shows that it was
    // removed and had not merely never existed.
    drive.Write("PCITEMP/order1.que", "x");
    LogOnWhenAsked();
    // Typing puts the focus in the status edit, so Enter is pressed there and not on a button. Run
    // returning IDOK shows which button answered.
    robot.WhenShown(res::IDD_CARDCLEAN_DIALOG, {
                                                   [this](ui::Dialog& main) {
                                                       robot.Type(main, res::IDC_STATUS, "x");
                                                       return true;
                                                   },
                                                   [this](ui::Dialog& main) {
                                                       robot.Press(main, ui::WxRobot::Key::Enter);
                                                       return true;
                                                   },
                                               });

    EXPECT_EQ(Run({"-GUI"}), ui::IDOK);
    EXPECT_FALSE(drive.Exists("PCITEMP"));
    EXPECT_EQ(robot.Failures(), std::vector<std::string>{});
}

// During the run the clip plays on, although the dialog's thread is busy,
// and a click on Cancel waits until the run is over.
TEST_F(DialogWindowsTest, AutoRunShowsTheProgressWindowWhileTheMainDialogTakesNoInput) {
    drive.Write("bdrive/QU00000001.QUE", "");
    int waits = 0;
    // The hook is called from the wait inside the run, so its checks see the progress window while
    // the processing still holds the dialog's thread.
    platform.OnSleep([&](int) {
        ++waits;
        const CProcessingDlg& progress = *dialog->m_pProgressDlg;
        EXPECT_TRUE(progress.IsWindowVisible());
        const ui::Image before = robot.Capture(progress, res::IDC_ANIMATE);
        // Leaves the clip time to move on between the two captures, which must differ by more than
        // 0.01.
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
        const ui::Image after = robot.Capture(progress, res::IDC_ANIMATE);
        EXPECT_GT(Difference(before, after), 0.01) << "the clip stood still";

        EXPECT_EQ(TextLines(robot.Capture(progress, res::IDC_PROGRESS_LIST), kTextDarkness), 2) << "repainted at once";
        const ui::Image window = robot.Capture(progress);
        SaveScreenshot(window, "progress");
        const ui::Color top = PixelAt(window, 4, 4);
        EXPECT_GT(top.blue, 200) << "full blue at the top";
        EXPECT_LT(top.red + top.green, 10);
        // Clicked in the middle of the run, this Cancel is what closes the main dialog later,
        // since the steps below press nothing but the auto run button.
        robot.Click(*dialog, ui::IDCANCEL);
    });
    LogOnWhenAsked();
    robot.WhenShown(res::IDD_CARDCLEAN_DIALOG, {Press(res::IDC_AUTO_RUN)});

    EXPECT_EQ(Run({"-GUI"}), ui::IDCANCEL);
    // Also proves that the hook ran at all; otherwise its expectations would be skipped without a
    // failure.
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(robot.Failures(), std::vector<std::string>{});
    const std::vector<std::string> lines = LogLines();
    // Stops the test on a short log: with 4 lines, size() - 5 would wrap round to a huge unsigned
    // index.
    ASSERT_GE(lines.size(), 5u);
    // Matches the start of the line alone, as the time after it differs from run to run.
    EXPECT_EQ(lines[lines.size() - 5].rfind("[AutoRun Processing End] Processing Time: ", 0), 0u);
    // The empty queue file counts as one processed file. The same totals line stands twice, with
    // one line between: in a log of 5 lines, at indexes 2 and 4.
    EXPECT_EQ(lines.back(), "ToTal Archives Processed 0\tTotal Files Processed 1");
    EXPECT_EQ(lines[lines.size() - 3], lines.back());
}

}  // namespace
