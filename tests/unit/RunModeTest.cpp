#include "res/BuildStamp.h"
#include "app/CardCleanApp.h"
#include "dialogs/HelpMsgDlg.h"
#include "res/Resources.h"
#include "tests/support/DialogFixture.h"

namespace {

using res::IDD_HELP_MSG;
using res::IDD_LOGON;

struct ModeCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<int> modals;  // no script answers: the logon is cancelled
};

class RunModeTest : public kovtest::DialogFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RunModeTest, ShowsTheDialogsOfTheWinningMode) {
    Run(GetParam().args);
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

class NoDisplayTest : public kovtest::DialogFixture {
protected:
    NoDisplayTest() { renderer.SetCanShowWindows(false); }
    int Start(const std::vector<std::string>& args) { return app.InitInstance(args, platform, drive.Settings()); }
    CCardCleanApp app;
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
