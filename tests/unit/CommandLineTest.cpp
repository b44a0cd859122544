#include <gtest/gtest.h>

#include "app/CommandLineInfo.h"

namespace {

struct Case {
    const char* name;
    std::vector<std::string> args;
    bool help, autoRun, gui;
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, SetsTheFlags) {
    CCardCleanCommandLineInfo info;
    ParseCommandLine(GetParam().args, info);
    EXPECT_EQ(info.IsHelp(), GetParam().help);
    EXPECT_EQ(info.IsAutoRun(), GetParam().autoRun);
    EXPECT_EQ(info.IsGUI(), GetParam().gui);
}

std::vector<std::string> Repeat(const std::string& arg, int times, const std::string& last) {
    std::vector<std::string> args(static_cast<std::size_t>(times), arg);
    args.push_back(last);
    return args;
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, CommandLineTest,
    ::testing::Values(Case{"NoArguments", {}, false, false, false},
                      Case{"DashAutorun", {"-AUTORUN"}, false, true, false},
                      Case{"SlashLowerGui", {"/gui"}, false, false, true},
                      Case{"WordWithoutMarkerIsPlain", {"GUI"}, false, false, false},
                      Case{"HelpWords", {"-help", "/H"}, true, false, false},
                      Case{"QuestionMark", {"/?"}, true, false, false},
                      Case{"GuiThenAutorun", {"-GUI", "-AUTORUN"}, false, true, true},
                      Case{"QuotedSwitchWithBlanks", {"-  GUI "}, false, false, true},
                      Case{"BlankBeforeMarkerIsPlain", {" -GUI"}, false, false, false},
                      Case{"UnknownSwitchHasNoEffect", {"-FAST", "-GUIX"}, false, false, false},
                      Case{"EleventhArgumentIgnored", Repeat("plain", 10, "-AUTORUN"), false, false, false},
                      Case{"DirSwitchesNotCounted", Repeat("-DIR", 10, "-AUTORUN"), false, true, false},
                      Case{"TenthArgumentCounts", Repeat("x", 9, "-autorun"), false, true, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
