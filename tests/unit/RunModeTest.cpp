/*
 * Starts the program inside the test with given arguments and checks which dialogs it opens, what
 * it prints and logs, and the status it ends with. The drive, platform and renderer come from the
 * dialog fixture, and the renderer answers dialogs from scripts queued beforehand. The scripts
 * must be in place before the start, because that call returns only when the whole session is
 * over. The tests go from the choice of mode, through a host without a display, to full sessions
 * with a logon and button presses.
 */
#include <functional>
#include <memory>

#include "res/BuildStamp.h"
#include "app/CardCleanApp.h"
#include "dialogs/HelpMsgDlg.h"
#include "platform/HostPlatform.h"
#include "res/Resources.h"
#include "tests/support/DialogFixture.h"
#include "tests/support/QueueRecords.h"

namespace {

using res::IDD_HELP_MSG;
using res::IDD_LOGON;

// The program as its start runs it, on the fixture's drive.
class ProgramStartTest : public kovtest::DialogFixture {
protected:
    // Returns the exit status. `app` belongs to the fixture, so its outcome can be read
    // afterwards, and a test that starts twice uses the same object.
    int Start(const std::vector<std::string>& args) { return app.InitInstance(args, platform, drive.Settings()); }
    CCardCleanApp app;
};

struct ModeCase {
    const char* name;
    std::vector<std::string> args;
    // The ids of the dialogs expected, in the order they open; empty means no window at all.
    std::vector<int> modals;  // no script answers: the logon is cancelled
};

class RunModeTest : public ProgramStartTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RunModeTest, ShowsTheDialogsOfTheWinningMode) {
    Start(GetParam().args);
    EXPECT_EQ(renderer.ModalsRun(), GetParam().modals);
}

// Autorun wins over the GUI and the GUI over help, whatever their order on the line. A switch may
// begin with "-" or "/" and be in either case; a word without such a sign is no switch.
INSTANTIATE_TEST_SUITE_P(
    Precedence, RunModeTest,
    ::testing::Values(ModeCase{"AutoRunBeforeGui", {"-GUI", "-AUTORUN"}, {}},
                      ModeCase{"AutoRunBeforeHelp", {"-?", "/autorun"}, {}},
                      ModeCase{"GuiBeforeHelp", {"-HELP", "-GUI"}, {IDD_LOGON}},
                      ModeCase{"GuiInLowerCase", {"/gui"}, {IDD_LOGON}},
                      ModeCase{"HelpAlone", {"-h"}, {IDD_HELP_MSG}},
                      ModeCase{"PlainWordRunsNothing", {"GUI"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The help is the program's answer to the command line alone: its window
// comes before any setting or the main dialog, and nothing is logged.
TEST_F(ProgramStartTest, HelpWithADisplayShowsItsWindowAndNothingElse) {
    for (const char* help : {"-HELP", "-H", "/?", "--help"}) {
        EXPECT_EQ(Start({help}), 0) << help;
        EXPECT_EQ(app.m_outcome.status, kov::ExitStatus::AllDone) << help;
    }
    // One help window for each of the four spellings. The parentheses matter: with braces this
    // would be a list of the two numbers.
    EXPECT_EQ(renderer.ModalsRun(), std::vector<int>(4, IDD_HELP_MSG));
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(platform.Output(), "");
    EXPECT_EQ(platform.ErrorOutput(), "");
}

class NoDisplayTest : public ProgramStartTest {
protected:
    // Done in the constructor, so it holds before any test body starts the program.
    NoDisplayTest() { renderer.SetCanShowWindows(false); }
};

TEST_F(NoDisplayTest, InteractiveModeEndsWithAClearMessageAndStatusTwo) {
    EXPECT_EQ(Start({"-GUI"}), 2);
    // The wording depends on the kind of host the test runs on. The message goes to the error
    // output, and the standard output stays empty.
    const char* said = kov::HostHasDriveLetters() ? "-GUI needs a desktop, and this is no desktop session"
                                                  : "-GUI needs a graphical display";
    EXPECT_NE(platform.ErrorOutput().find(said), std::string::npos) << platform.ErrorOutput();
    EXPECT_EQ(platform.Output(), "");
    EXPECT_EQ(Log(), "");
}

TEST_F(NoDisplayTest, HelpModePrintsTheHelpTextInstead) {
    EXPECT_EQ(Start({"-HELP"}), 0);
    // Put together from the program's own help and version functions, so a change to the text
    // needs no change here. What is tested is that it goes to the standard output, followed by the
    // release line.
    EXPECT_EQ(platform.Output(), ConsoleHelpText(HostHelpForms()) + "\nKOV_PCI_UTIL release " KOV_PCI_UTIL_VERSION
                                     ", " + VersionLine() + "\n");
    EXPECT_EQ(platform.ErrorOutput(), "");
    EXPECT_EQ(Log(), "");
}

TEST_F(NoDisplayTest, AutoRunAndNoSwitchNeedNoDisplay) {
    // Autorun wins over the GUI switch, so no window is wanted and the missing display does not
    // matter.
    EXPECT_EQ(Start({"-AUTORUN", "-GUI"}), 0);
    EXPECT_EQ(platform.ErrorOutput(), "");
    EXPECT_EQ(platform.Output(), "");
}

// An interactive session: the logon, then the buttons the operator presses
// before Cancel ends the dialog.
struct SessionCase {
    const char* name;
    // What the drive holds and the platform does.
    std::function<void(kovtest::TempDrive&, kovtest::FaultyPlatform&)> drive;
    // A file another program holds for the whole session, if any.
    const char* heldFile;
    const char* password;  // null: the operator cancels the logon
    // Pressed in this order, each to the end of its run before the next.
    std::vector<int> buttons;
    kov::ExitStatus status;
    int files;
    std::size_t errors;
};

// Found by the test framework through the type's namespace; without it a failing case would be
// shown as raw bytes.
void PrintTo(const SessionCase& c, std::ostream* out) { *out << c.name; }

const auto kEmptyDrive = [](kovtest::TempDrive&, kovtest::FaultyPlatform&) {};
const auto kOneQueueFile = [](kovtest::TempDrive& drive, kovtest::FaultyPlatform&) {
    drive.Write("bdrive/QU00000001.QUE", kovtest::CardRecord("4111111111111111"));
};

class SessionStatusTest : public ProgramStartTest, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(SessionStatusTest, TheExitStatusIsTheMostUrgentOfTheSessionsRuns) {
    const SessionCase& c = GetParam();
    // Comes before the lock below, since the file to be held must exist first.
    c.drive(drive, platform);
    std::unique_ptr<kovtest::FileLock> otherProgram;
    // Kept until the session has ended, as a program that never lets go would do.
    if (c.heldFile) otherProgram = std::make_unique<kovtest::FileLock>(drive.Host(c.heldFile));
    // With a null password the operator presses Cancel and types nothing. The captured case
    // belongs to the test's parameter and outlives the session.
    renderer.QueueModal(IDD_LOGON, [&c](ui::Dialog& logon) {
        if (c.password) logon.Item(res::IDC_LOGON_PASSWORD).SetWindowText(c.password);
        logon.OnCommand(c.password ? ui::IDOK : ui::IDCANCEL);
    });
    // Queued for all the cases, also for those that end at the logon and never open this dialog.
    renderer.QueueModal(res::IDD_CARDCLEAN_DIALOG, [&c](ui::Dialog& main) {
        for (const int button : c.buttons) main.OnCommand(button);
        main.OnCommand(ui::IDCANCEL);
    });

    EXPECT_EQ(Start({"-GUI"}), static_cast<int>(c.status));
    // Lets go of the file once the session is over.
    otherProgram.reset();

    EXPECT_EQ(app.m_outcome.status, c.status);
    EXPECT_EQ(app.m_outcome.files, c.files);
    EXPECT_EQ(app.m_outcome.errors.size(), c.errors);
}

// The expected values show that results gather over a session. One queue file handled by its own
// button and again by the automatic run counts as 2. An error, or a file left undone, still
// decides the status when a later run goes well.
INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionStatusTest,
    ::testing::Values(
        SessionCase{"AWrongPasswordCannotStart", kEmptyDrive, nullptr, "Secret2", {}, kov::ExitStatus::CannotStart,
                    0, 0},
        // Leaving at the logon is leaving the dialog without a run.
        SessionCase{"ACancelledLogonRanNothingAndIsAllDone", kEmptyDrive, nullptr, nullptr, {},
                    kov::ExitStatus::AllDone, 0, 0},
        SessionCase{"ASessionWithoutARunIsAllDone", kEmptyDrive, nullptr, "Secret1", {}, kov::ExitStatus::AllDone, 0,
                    0},
        SessionCase{"TheCountsOfTheRunsAddUp", kOneQueueFile, nullptr, "Secret1",
                    {res::IDC_PROCESS_QUES, res::IDC_AUTO_RUN}, kov::ExitStatus::AllDone, 2, 0},
        SessionCase{"AFileErrorInAnyRunIsOne",
                    [](kovtest::TempDrive& drive, kovtest::FaultyPlatform& platform) {
                        drive.Write("bdrive/QU00000001.QUE", kovtest::CardRecord("4111111111111111"));
                        drive.MakeFolder("pos/deposits");
                        // The queue file is read and rewritten but cannot be put in place, which
                        // gives the single error. The deposits folder is there but empty, so the
                        // runs before and after the automatic one add neither a file nor an error.
                        platform.FailReplaces();
                    },
                    nullptr, "Secret1", {res::IDC_PROCESS_BATCHES, res::IDC_AUTO_RUN, res::IDC_PROCESS_BATCHES},
                    kov::ExitStatus::FileError, 1, 1},
        SessionCase{"AFileLeftUndoneIsRemembered", kOneQueueFile, "bdrive/QU00000001.QUE", "Secret1",
                    {res::IDC_PROCESS_QUES, res::IDC_PROCESS_ZBACK}, kov::ExitStatus::SomethingLeftUndone, 1, 1},
        SessionCase{"ADriveHeldByAnotherRunIsFour",
                    [](kovtest::TempDrive& drive, kovtest::FaultyPlatform&) { drive.Write("KOV_PCI.LCK", ""); },
                    "KOV_PCI.LCK", "Secret1", {res::IDC_AUTO_RUN},
                    kov::ExitStatus::AnotherRunHoldsTheDrive, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
