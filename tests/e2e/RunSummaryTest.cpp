// Every run ends with one summary line on standard error, and under systemd
// every line there carries its priority for the journal; what is not a run
// (a usage error, the version) has no summary.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "dialogs/HelpMsgDlg.h"
#include "platform/JournalStream.h"
#include "tests/support/ProgramFixture.h"

namespace {

#ifndef _WIN32

// What the run finds on its drive.
enum class Setup { PosFolder, NoPosFolder, NoSettings, LockHeld };

// Each case is written once, as standard error looks when it is the journal. The expectation for
// the other stream is derived from it with WithoutPriorities, so err has to carry its <n>
// prefixes.
struct RunCase {
    // Becomes part of the googletest name, so it must be unique among the cases and hold only
    // characters googletest allows there.
    const char* name;
    std::vector<std::string> args;
    // NoSettings takes effect in RunUnderSystemd, NoPosFolder and LockHeld in the test body;
    // PosFolder needs no step of its own, since the fixture's constructor already writes into that
    // folder.
    Setup setup;
    // For a run that ends with a summary, the same number stands in err too, so the two change
    // together.
    int status;
    // All of standard error under the journal: {root} stands for the drive's
    // host folder, {settings} for the settings file, T for the elapsed time.
    std::string err;
};

// Googletest finds this overload by argument-dependent lookup; without it, a failure would show
// the parameter as raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// Where systemd's JOURNAL_STREAM points: the program's standard error, which
// is the journal then, or its standard output, which is not.
enum class Journal { OnStandardError, OnStandardOutput };

void PrintTo(Journal journal, std::ostream* os) {
    *os << (journal == Journal::OnStandardError ? "journal on standard error" : "journal on standard output");
}

// Combine pairs each case with both Journal values, so the nine cases give 18 tests.
class RunSummaryTest : public kovtest::ProgramFixture,
                       public ::testing::WithParamInterface<std::tuple<RunCase, Journal>> {
protected:
    // This one file is what the summaries count: "1 files" processed by -AUTORUN, and "1 files"
    // scanned with 0 clear card numbers by -VERIFY.
    RunSummaryTest() { drive.Write("pos/deposits/C091030.001", "HEADER ONE\r\nHEADER TWO\r\nDETAIL\r\nCLOSING\r\n"); }

    // Runs the program as systemd starts a service, JOURNAL_STREAM naming
    // the device and inode of one of its streams.
    kovtest::ProgramResult RunUnderSystemd(const RunCase& c, Journal journal) {
        const std::string stream = journal == Journal::OnStandardError ? "2" : "1";
        // $$ stays the shell's own process id inside $(...), so stat looks at the shell's stream
        // and not at the pipe that captures stat's output; -L follows the /proc link to what is
        // open there. exec then hands the same descriptors to the program. The argument after the
        // script becomes $0, here the binary, and the rest become "$@", so no argument needs
        // quoting. If stat fails, && keeps the program from starting.
        std::vector<std::string> shellArgs{"-c",
                                           "JOURNAL_STREAM=$(stat -L -c %d:%i /proc/$$/fd/" + stream +
                                               ") && export JOURNAL_STREAM && exec \"$0\" \"$@\"",
                                           KOV_PCI_UTIL_BINARY};
        shellArgs.insert(shellArgs.end(), c.args.begin(), c.args.end());
        // The empty display variables are what makes the -GUI case end with status 2, even on a
        // machine with a desktop.
        std::map<std::string, std::string> environment{
            {"KOV_PCI_SETTINGS", c.setup == Setup::NoSettings ? config.Host("none.ini") : settings},
            {"DISPLAY", ""},
            {"WAYLAND_DISPLAY", ""}};
        return kovtest::RunProgram("/bin/sh", shellArgs, environment);
    }

    // Standard error with the run's own paths and length put back as the
    // cases write them.
    std::string AsWritten(std::string err) const {
        // For example, "elapsed time 0 00:00:01" becomes "elapsed time T".
        err = std::regex_replace(err, std::regex("elapsed time [0-9]+ [0-9]{2}:[0-9]{2}:[0-9]{2}"),
                                 "elapsed time T");
        // Replaces every occurrence, searching from the start each time; this ends because neither
        // placeholder contains the path it stands for. Only the missing none.ini becomes
        // {settings}, the one settings path the cases expect to see.
        for (const auto& [text, placeholder] :
             {std::pair{config.Host("none.ini"), std::string("{settings}")}, {drive.Root(), std::string("{root}")}})
            for (std::size_t at; (at = err.find(text)) != std::string::npos;) err.replace(at, text.size(), placeholder);
        return err;
    }
};

// Strips a prefix only at the start of the text or just after a line break, and $1 puts that line
// break back: "a\n<4>b" becomes "a\nb".
std::string WithoutPriorities(const std::string& text) { return std::regex_replace(text, std::regex("(^|\n)<[0-9]>"), "$1"); }

TEST_P(RunSummaryTest, EndsEveryRunWithItsSummaryAndPrefixesOnlyTheJournal) {
    const auto& [c, journal] = GetParam();
    if (c.setup == Setup::NoPosFolder) std::filesystem::remove_all(drive.Host("pos"));
    // Declared outside the if so that the lock is still held while the program runs; inside the
    // block it would be released before the run starts.
    std::optional<kovtest::FileLock> otherRun;
    if (c.setup == Setup::LockHeld) {
        drive.Write("KOV_PCI.LCK", "");
        otherRun.emplace(drive.Host("KOV_PCI.LCK"));
    }

    const auto result = RunUnderSystemd(c, journal);

    EXPECT_EQ(result.exitStatus, c.status) << result.err;
    // Compares the whole text, so an extra, missing or reordered line fails as well as a wrong
    // prefix.
    EXPECT_EQ(AsWritten(result.err), journal == Journal::OnStandardError ? c.err : WithoutPriorities(c.err));
    // Holds for both Journal values: even when JOURNAL_STREAM names standard output, no prefix may
    // appear there. Any other '<' printed by a case would fail here too.
    EXPECT_EQ(result.out.find('<'), std::string::npos) << result.out;
}

// Stops just before the status digit and leaves out the prefix, which differs by case: <6> for
// status 0, <4> for 5, <3> for 2 and 4.
const std::string kSummary = "kov_pci_util: run summary: status ";
// The case without settings spells out its own ending instead, because its summary gives no host
// path in parentheses.
const std::string kLog = "; elapsed time T; activity log c:\\pos\\KOV_PCI.LOG ({root}/pos/KOV_PCI.LOG)\n";

// The counts are exact: "25 log entries lost" changes with the number of entries such a run tries
// to log. The version case expects empty standard error, which shows both that it prints no
// summary and that it does not complain about the missing settings file.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunSummaryTest,
    ::testing::Combine(
        ::testing::Values(
            RunCase{"ACleanRunIsInformation", {"-AUTORUN"}, Setup::PosFolder, 0,
                    "<6>" + kSummary + "0 (all done); 1 files and 0 archives processed, 0 errors, 0 items skipped" +
                        kLog},
            RunCase{"ADryRunIsSummedUpAsTheRunItShows", {"--autorun", "--dry-run"}, Setup::PosFolder, 0,
                    "<6>" + kSummary + "0 (all done); 1 files and 0 archives processed, 0 errors, 0 items skipped" +
                        kLog},
            RunCase{"TheScanAddsItsTotals", {"-VERIFY"}, Setup::PosFolder, 0,
                    "<6>" + kSummary +
                        "0 (all done); 0 files and 0 archives processed, 0 errors, 0 items skipped; scan: 0 clear card "
                        "numbers in 0 files or members, 1 files and 0 archive members scanned, complete" +
                        kLog},
            RunCase{"ADriveWithoutThePosFolderIsAWarningEachLine", {"-AUTORUN"}, Setup::NoPosFolder, 5,
                    "<4>kov_pci_util: drive C: holds no POS folder (c:\\pos is missing); is the right folder "
                    "mapped?\n<4>kov_pci_util: the activity log c:\\pos\\KOV_PCI.LOG cannot be opened (not found); its "
                    "entries are lost.\n<4>" +
                        kSummary +
                        "5 (finished, but not everything was done or read); 0 files and 0 archives processed, 0 "
                        "errors, 0 items skipped, 25 log entries lost" +
                        kLog},
            RunCase{"AnotherRunHoldingTheDriveIsAnError", {"-AUTORUN"}, Setup::LockHeld, 4,
                    "<3>kov_pci_util: another run is in progress on this drive (c:\\KOV_PCI.LCK is held); this run "
                    "does nothing.\n<3>" +
                        kSummary +
                        "4 (another run holds the drive, nothing was run); 0 files and 0 archives processed, 0 "
                        "errors, 0 items skipped" +
                        kLog},
            RunCase{"NoDisplayForTheDialogIsAnError", {"-GUI"}, Setup::PosFolder, 2,
                    "<3>kov_pci_util: -GUI needs a graphical display, and none could be opened; run it on the POS "
                    "desktop (or set DISPLAY). -AUTORUN needs no display.\n<3>" +
                        kSummary +
                        "2 (nothing was run); 0 files and 0 archives processed, 0 errors, 0 items skipped" + kLog},
            RunCase{"SettingsThatCannotBeReadAreAnErrorAndNameNoHostFile", {"-AUTORUN"}, Setup::NoSettings, 2,
                    "<3>kov_pci_util: settings file: cannot open {settings}: No such file or directory\n<3>" + kSummary +
                        "2 (nothing was run); 0 files and 0 archives processed, 1 errors, 0 items skipped; elapsed "
                        "time T; activity log c:\\pos\\KOV_PCI.LOG\n"},
            RunCase{"AUsageErrorIsNoRunAndEveryLineIsAnError", {"-AUTOURN"}, Setup::PosFolder, 2,
                    kov::WithPriorityPrefixes("kov_pci_util: unknown switch -AUTOURN\n" + std::string(kUsageText),
                                               kov::Priority::Error)},
            RunCase{"TheVersionIsNoRun", {"--version"}, Setup::NoSettings, 0, ""}),
        ::testing::Values(Journal::OnStandardError, Journal::OnStandardOutput)),
    [](const auto& info) {
        // The suffix keeps the two runs of a case apart, since googletest requires unique names.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Journal::OnStandardError ? "" : "_JournalNamesStandardOutput");
    });

#endif

}  // namespace
