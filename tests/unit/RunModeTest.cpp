#include "res/BuildStamp.h"
#include "app/CardCleanApp.h"
#include "dialogs/HelpMsgDlg.h"
#include "res/Resources.h"
#include "tests/support/DialogFixture.h"

namespace {

using res::IDD_HELP_MSG;
using res::IDD_LOGON;

// The program as its start runs it, on the fixture's drive.
class ProgramStartTest : public kovtest::DialogFixture {
protected:
    int Start(const std::vector<std::string>& args) { return app.InitInstance(args, platform, drive.Settings()); }
    CCardCleanApp app;
};

struct ModeCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<int> modals;  // no script answers: the logon is cancelled
};

class RunModeTest : public ProgramStartTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RunModeTest, ShowsTheDialogsOfTheWinningMode) {
    Start(GetParam().args);
    EXPECT_EQ(renderer.ModalsRun(), GetParam().modals);
}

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
    EXPECT_EQ(renderer.ModalsRun(), std::vector<int>(4, IDD_HELP_MSG));
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(platform.Output(), "");
    EXPECT_EQ(platform.ErrorOutput(), "");
}

class NoDisplayTest : public ProgramStartTest {
protected:
    NoDisplayTest() { renderer.SetCanShowWindows(false); }
};

TEST_F(NoDisplayTest, InteractiveModeEndsWithAClearMessageAndStatusTwo) {
    EXPECT_EQ(Start({"-GUI"}), 2);
    EXPECT_NE(platform.ErrorOutput().find("-GUI needs a graphical display"), std::string::npos);
    EXPECT_EQ(platform.Output(), "");
    EXPECT_EQ(Log(), "");
}

TEST_F(NoDisplayTest, HelpModePrintsTheHelpTextInstead) {
    EXPECT_EQ(Start({"-HELP"}), 0);
    EXPECT_EQ(platform.Output(),
              ConsoleHelpText() + "\nKOV_PCI_UTIL release " KOV_PCI_UTIL_VERSION ", " + VersionLine() + "\n");
    EXPECT_EQ(platform.ErrorOutput(), "");
    EXPECT_EQ(Log(), "");
}

TEST_F(NoDisplayTest, AutoRunAndNoSwitchNeedNoDisplay) {
    EXPECT_EQ(Start({"-AUTORUN", "-GUI"}), 0);
    EXPECT_EQ(platform.ErrorOutput(), "");
    EXPECT_EQ(platform.Output(), "");
}

}  // namespace
