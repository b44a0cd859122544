/*
 * Checks how ParseCommandLine turns a list of arguments into the flags, report path and usage
 * error held by CCardCleanCommandLineInfo. Two tables feed two parameterized tests. The first
 * covers the grammar: markers, case, blanks, refusals and the limit of ten counted switches. The
 * second covers the verify, drive, dry-run and version switches on lines that must be accepted.
 */
#include <gtest/gtest.h>

#include "app/CommandLineInfo.h"

namespace {

struct Case {
    // Becomes the suffix of the test's name, so it must be unique in its table and hold just
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    std::vector<std::string> args;
    bool help, autoRun, gui;
    std::string usageError;  // empty: the line is accepted
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

// Flags are compared even when the line is refused. In the row with -AUTORUN and /FOO, IsAutoRun()
// is true while UsageError() is set, so a caller has to look at the error before acting on a flag.
TEST_P(CommandLineTest, SetsTheFlagsOrNamesTheMistake) {
    CCardCleanCommandLineInfo info;
    ParseCommandLine(GetParam().args, info);
    EXPECT_EQ(info.IsHelp(), GetParam().help);
    EXPECT_EQ(info.IsAutoRun(), GetParam().autoRun);
    EXPECT_EQ(info.IsGUI(), GetParam().gui);
    EXPECT_EQ(info.UsageError(), GetParam().usageError);
}

// Puts one argument after a run of equal ones, to reach the switch limit. Repeat("-GUI", 10,
// "-AUTORUN") gives eleven arguments, with -AUTORUN as the eleventh.
std::vector<std::string> Repeat(const std::string& arg, int times, const std::string& last) {
    std::vector<std::string> args(static_cast<std::size_t>(times), arg);
    args.push_back(last);
    return args;
}

// Switches past the tenth have no effect: nine -gui and then -autorun sets both flags, but after
// ten -GUI the -AUTORUN is dropped. A dropped -DRYRUN does not ask for -AUTORUN either, while a
// misspelt switch is refused at any place. With two unknown switches the first is named. Blanks
// after the marker are accepted, but one before it makes the argument unexpected, and the message
// then shows two blanks because the argument brings its own.
INSTANTIATE_TEST_SUITE_P(
    Grammar, CommandLineTest,
    ::testing::Values(Case{"NoArguments", {}, false, false, false, ""},
                      Case{"DashAutorun", {"-AUTORUN"}, false, true, false, ""},
                      Case{"SlashLowerGui", {"/gui"}, false, false, true, ""},
                      Case{"WordWithoutMarkerIsRefused", {"GUI"}, false, false, false, "unexpected argument GUI"},
                      Case{"HelpWords", {"-help", "/H"}, true, false, false, ""},
                      Case{"QuestionMark", {"/?"}, true, false, false, ""},
                      Case{"GuiThenAutorun", {"-GUI", "-AUTORUN"}, false, true, true, ""},
                      Case{"QuotedSwitchWithBlanks", {"-  GUI "}, false, false, true, ""},
                      Case{"BlankBeforeMarkerIsRefused", {" -GUI"}, false, false, false, "unexpected argument  -GUI"},
                      Case{"UnknownSwitchIsRefused", {"-FAST", "-GUIX"}, false, false, false, "unknown switch -FAST"},
                      Case{"MisspeltAutorunIsRefused", {"-AUTOURN"}, false, false, false, "unknown switch -AUTOURN"},
                      Case{"MisspeltLongFormIsRefused", {"--autorn"}, false, false, false, "unknown switch --autorn"},
                      Case{"SlashWordIsRefusedAsTyped", {"-AUTORUN", "/FOO"}, false, true, false,
                           "unknown switch /FOO"},
                      Case{"TypoAfterTheTenthIsStillRefused", Repeat("-GUI", 10, "-AUTOURN"), false, false, true,
                           "unknown switch -AUTOURN"},
                      Case{"EleventhSwitchIgnored", Repeat("-GUI", 10, "-AUTORUN"), false, false, true, ""},
                      Case{"DirSwitchesNotCounted", Repeat("-DIR", 10, "-AUTORUN"), false, true, false, ""},
                      Case{"TenthSwitchCounts", Repeat("-gui", 9, "-autorun"), false, true, true, ""},
                      Case{"LongForms", {"--autorun", "--gui", "--help"}, true, true, true, ""},
                      Case{"LongFormsInAnyCase", {"--AutoRun", "--Dry-Run"}, false, true, false, ""},
                      Case{"LongHelpShortH", {"-h"}, true, false, false, ""},
                      Case{"DryRunAloneIsRefused", {"-DRYRUN"}, false, false, false, "-DRYRUN needs -AUTORUN"},
                      Case{"LongDryRunAloneIsRefused", {"--dry-run", "--gui"}, false, false, true,
                           "-DRYRUN needs -AUTORUN"},
                      Case{"AllDrivesAloneIsRefused", {"-AUTORUN", "-ALLDRIVES"}, false, true, false,
                           "-ALLDRIVES needs -VERIFY"},
                      Case{"DryRunPastTheTenthDoesNotCount", Repeat("-GUI", 10, "-DRYRUN"), false, false, true, ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// One accepted line with the flags it must set and the report path it must leave, which is empty
// when the line gives none.
struct VerifyCase {
    const char* name;
    std::vector<std::string> args;
    bool verify, allDrives, dryRun, version;
    std::string reportPath;
};

class VerifySwitchesTest : public ::testing::TestWithParam<VerifyCase> {};

// Since the usage error must be empty here, a row has to bring the switch that another one needs:
// the dry run comes with --autorun and the drive switches come with a verify switch.
TEST_P(VerifySwitchesTest, LongAndShortFormsSetTheSameFlags) {
    CCardCleanCommandLineInfo info;
    ParseCommandLine(GetParam().args, info);
    EXPECT_EQ(info.UsageError(), "");
    EXPECT_EQ(info.IsVerify(), GetParam().verify);
    EXPECT_EQ(info.IsAllDrives(), GetParam().allDrives);
    EXPECT_EQ(info.IsDryRun(), GetParam().dryRun);
    EXPECT_EQ(info.IsVersion(), GetParam().version);
    EXPECT_EQ(info.m_strReportPath, GetParam().reportPath);
}

// The short form joins the path with a colon and the long form with an equals sign. Both must
// yield /root/Scan.jsonl with its case and slashes unchanged.
INSTANTIATE_TEST_SUITE_P(
    Forms, VerifySwitchesTest,
    ::testing::Values(VerifyCase{"VerifyWithReport", {"-VERIFY:/root/Scan.jsonl", "-ALLDRIVES"}, true, true, false,
                                 false, "/root/Scan.jsonl"},
                      VerifyCase{"LongVerifyWithReport", {"--verify=/root/Scan.jsonl", "--all-drives"}, true, true,
                                 false, false, "/root/Scan.jsonl"},
                      VerifyCase{"LongVerifyAlone", {"--verify"}, true, false, false, false, ""},
                      VerifyCase{"LongDryRun", {"--autorun", "--dry-run"}, false, false, true, false, ""},
                      VerifyCase{"ShortVersion", {"/version"}, false, false, false, true, ""},
                      VerifyCase{"LongVersion", {"--version"}, false, false, false, true, ""}),
    [](const ::testing::TestParamInfo<VerifyCase>& info) { return info.param.name; });

}  // namespace
