// Command lines as an administrator types them: a typo or a switch without
// the one it qualifies does nothing at all, the long forms do what their
// documented switches do, and help and version need no settings.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "app/CardCleanApp.h"
#include "dialogs/HelpMsgDlg.h"
#include "platform/HostPlatform.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/RunSummaryLine.h"

namespace {

// A deposit batch that a real run shortens to its first two and last lines.
constexpr const char* kBatch = "C091030.001";
constexpr const char* kBatchLines = "HEADER ONE\r\nHEADER TWO\r\nDETAIL 1\r\nDETAIL 2\r\nCLOSING\r\n";

std::string Refusal(const std::string& mistake) { return "kov_pci_util: " + mistake + "\n" + kUsageText; }

// What -GUI says where it can show no window, in the host's words.
std::string NoDisplayRefusal() {
    if (kov::HostHasDriveLetters())
        return "kov_pci_util: -GUI needs a desktop, and this is no desktop session (a service, or a task run whether "
               "the user is logged on or not); run it on the POS desktop from a command prompt run as "
               "administrator. -AUTORUN needs no desktop.\n";
    return "kov_pci_util: -GUI needs a graphical display, and none could be opened; run it on the POS desktop "
           "(or set DISPLAY). -AUTORUN needs no display.\n";
}

const std::string kHelp = ConsoleHelpText(HostHelpForms());

const std::string kVersionStart = "kov_pci_util release " KOV_PCI_UTIL_VERSION ", Software Version ";

// What a command line does to the drive.
enum class Effect { Nothing, LogsOnly, Cleans };

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    bool withSettings;
    int status;
    std::string outStart;            // standard output begins with it; refusals print nothing there
    std::optional<std::string> err;  // all of standard error, where the run does not go on
    Effect effect;
};

class CommandLineUsageTest : public kovtest::ProgramFixture, public ::testing::WithParamInterface<UsageCase> {
protected:
    CommandLineUsageTest() { drive.Write(std::string("pos/deposits/") + kBatch, kBatchLines); }

    kovtest::ProgramResult Start(const std::vector<std::string>& args, bool withSettings) {
        std::map<std::string, std::string> environment{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
        if (!withSettings) environment["KOV_PCI_SETTINGS"] = config.Host("none.ini");
        return Run(args, environment);
    }
};

TEST_P(CommandLineUsageTest, AnswersAndTouchesTheDriveOnlyWhenItRuns) {
    const UsageCase& usage = GetParam();
    const auto result = Start(usage.args, usage.withSettings);
    EXPECT_EQ(result.exitStatus, usage.status) << result.err;
    EXPECT_EQ(result.out.substr(0, usage.outStart.size()), usage.outStart) << result.out;
    if (usage.err) {
        // A run that could not start ends with its summary (RunSummaryTest);
        // refusals and answers have none.
        const bool ran = result.err.find("kov_pci_util: run summary: ") != std::string::npos;
        EXPECT_EQ(ran ? kovtest::BeforeRunSummary(result.err) : result.err, *usage.err);
        if (usage.outStart.empty()) {
            EXPECT_EQ(result.out, "");
        }
    }
    EXPECT_EQ(drive.Exists("pos/KOV_PCI.LOG"), usage.effect != Effect::Nothing);
    EXPECT_EQ(drive.Read(std::string("pos/deposits/") + kBatch) == kBatchLines, usage.effect != Effect::Cleans);
    EXPECT_FALSE(drive.Exists("PCITEMP"));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineUsageTest,
    ::testing::Values(
        UsageCase{"MisspeltAutorun", {"-AUTOURN"}, true, 2, "", Refusal("unknown switch -AUTOURN"), Effect::Nothing},
        UsageCase{"MisspeltLongForm", {"--autorn"}, true, 2, "", Refusal("unknown switch --autorn"), Effect::Nothing},
        UsageCase{"UnknownSlashSwitchBesideAutorun", {"-AUTORUN", "/FOO"}, true, 2, "",
                  Refusal("unknown switch /FOO"), Effect::Nothing},
        UsageCase{"PlainWordBesideAutorun", {"-AUTORUN", "now"}, true, 2, "", Refusal("unexpected argument now"),
                  Effect::Nothing},
        UsageCase{"TypoWithoutSettings", {"-AUTOURN"}, false, 2, "", Refusal("unknown switch -AUTOURN"),
                  Effect::Nothing},
        UsageCase{"DryRunAlone", {"-DRYRUN"}, true, 2, "", Refusal("-DRYRUN needs -AUTORUN"), Effect::Nothing},
        UsageCase{"LongDryRunAlone", {"--dry-run"}, true, 2, "", Refusal("-DRYRUN needs -AUTORUN"), Effect::Nothing},
        UsageCase{"AllDrivesAlone", {"-ALLDRIVES"}, true, 2, "", Refusal("-ALLDRIVES needs -VERIFY"), Effect::Nothing},
        UsageCase{"LongAllDrivesWithAutorunOnly", {"--all-drives", "--autorun"}, true, 2, "",
                  Refusal("-ALLDRIVES needs -VERIFY"), Effect::Nothing},
        UsageCase{"LongVersionWithoutSettings", {"--version"}, false, 0, kVersionStart, "", Effect::Nothing},
        UsageCase{"ShortVersionWithoutSettings", {"/version"}, false, 0, kVersionStart, "", Effect::Nothing},
        UsageCase{"LongHelpWithoutSettings", {"--help"}, false, 0, kHelp, "", Effect::Nothing},
        UsageCase{"ShortHWithoutSettings", {"-h"}, false, 0, kHelp, "", Effect::Nothing},
        UsageCase{"QuestionMarkWithoutSettings", {"/?"}, false, 0, kHelp, "", Effect::Nothing},
        UsageCase{"LongGuiWithoutDisplay", {"--gui"}, true, 2, "", NoDisplayRefusal(), Effect::Nothing},
        UsageCase{"LongAutorun", {"--autorun"}, true, 0, "", std::nullopt, Effect::Cleans},
        UsageCase{"LongDryRun", {"--autorun", "--dry-run"}, true, 0, "", std::nullopt, Effect::Nothing},
        UsageCase{"LongVerify", {"--verify"}, true, 0, "", std::nullopt, Effect::LogsOnly}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineUsageTest, VersionIsOneLine) {
    const auto result = Start({"--version"}, false);
    EXPECT_EQ(result.out.find('\n'), result.out.size() - 1) << result.out;
}

// The help printed by this build: a Windows build's examples name a Windows
// path, and its words are the desktop's.
TEST_F(CommandLineUsageTest, HelpNamesEveryLongFormAndExitStatusInShortLinesInTheHostsWords) {
    const auto result = Start({"--help"}, false);
    for (const char* named : {"--autorun", "--gui", "--help", "--verify=FILE", "--all-drives", "--dry-run",
                              "--version", "-AUTORUN", "-GUI", "-HELP", "-H", "-?", "-VERIFY:FILE", "-ALLDRIVES",
                              "-DRYRUN", "-VERSION", "-DIR", "\n  0 ", "\n  1 ", "\n  2 ", "\n  3 ", "\n  4 ",
                              "\n  5 ", "\n  6 "})
        EXPECT_NE(result.out.find(named), std::string::npos) << named;
    const bool windows = kov::HostHasDriveLetters();
    EXPECT_EQ(result.out.find(windows ? "kov_pci_util --verify=/" : "kov_pci_util -VERIFY:C:\\"), std::string::npos);
    EXPECT_NE(result.out.find(windows ? "kov_pci_util -VERIFY:C:\\" : "kov_pci_util --verify=/"), std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find(windows ? "display" : "desktop"), std::string::npos) << result.out;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

}  // namespace
