// The one line that ends every run: what it says for each outcome, how
// urgent it is, and which event id it carries.

#include <gtest/gtest.h>

#include "run/RunSummary.h"

namespace {

using kov::ExitStatus;
using kov::Priority;

// Given to the summary as its log location and expected back unchanged at the end of the line.
constexpr const char* kLog = "c:\\pos\\KOV_PCI.LOG (/srv/pos/c/pos/KOV_PCI.LOG)";

// An outcome without errors, skipped items, lost log entries or scan totals; the helpers below add
// those where a case needs them.
kov::Outcome Ran(ExitStatus status, int files, int archives, int seconds) {
    kov::Outcome outcome;
    outcome.status = status;
    outcome.files = files;
    outcome.archives = archives;
    // The start is an arbitrary fixed moment. The expected lines show just the time elapsed, so
    // `seconds` alone decides what is printed.
    outcome.started.epochSeconds = 1'700'000'000;
    outcome.ended.epochSeconds = outcome.started.epochSeconds + seconds;
    return outcome;
}

// `outcome` is the input; the other fields are what the summary must make of it. The text is
// compared whole, so a change to the wording means changing the expected lines too.
struct SummaryCase {
    const char* name;
    kov::Outcome outcome;
    std::string text;
    Priority priority;
    int eventId;
};

class RunSummaryTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(RunSummaryTest, TellsTheOutcomeInOneLine) {
    const SummaryCase& c = GetParam();
    const kov::RunSummary summary = kov::SummarizeRun(c.outcome, kLog);
    EXPECT_EQ(summary.text, c.text);
    // Stated on its own so that the one-line rule still holds if someone changes an expected text.
    EXPECT_EQ(summary.text.find('\n'), std::string::npos);
    EXPECT_EQ(summary.priority, c.priority);
    EXPECT_EQ(summary.eventId, c.eventId);
}

kov::Outcome LeftUndone() {
    // 75 seconds print as "0 00:01:15", the days standing before the clock.
    kov::Outcome outcome = Ran(ExitStatus::SomethingLeftUndone, 3, 1, 75);
    // The line gives the number of skipped items, here 2, and neither their paths nor their
    // reasons.
    outcome.skipped = {{"c:\\ddrive\\zback.zip", "encrypted"}, {"c:\\ddrive\\rept.zip", "a link"}};
    // Adds "4 log entries lost" after the skipped items. The cases that lost none do not mention
    // log entries at all.
    outcome.lostLogEntries = 4;
    return outcome;
}

kov::Outcome EndedByAFileError() {
    kov::Outcome outcome = Ran(ExitStatus::FileError, 1, 0, 2);
    // Counted as "1 errors": the words keep their plural whatever the number. The path and the
    // message do not appear in the line.
    outcome.errors = {{"c:\\bdrive\\QU00000001.QUE", "the file is read-only"}};
    return outcome;
}

kov::Outcome ScanFoundNumbers() {
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit, so a mistake in any step of the division
    // shows. It prints as "1 01:01:01".
    kov::Outcome outcome = Ran(ExitStatus::ClearNumbersFound, 12, 2, 90061);
    // Filled by position, so the order of the fields matters: 5 numbers in 2 files or members,
    // then 40 files and 7 archive members scanned. The closing text is printed as it is. The scan
    // part appears in the line for this case alone, the others having no totals.
    outcome.scan = kov::ScanTotals{5, 2, 40, 7, 1, "incomplete: 1 item not read"};
    return outcome;
}

// There is a row for each status from 0 to 5, and the event id is 1000 plus the status. Finishing
// cleanly is information; a file error or a run that did not take place is an error; numbers found
// or work left undone is a warning.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RunSummaryTest,
    ::testing::Values(
        SummaryCase{"AllDoneIsInformation", Ran(ExitStatus::AllDone, 12, 3, 4),
                    "kov_pci_util: run summary: status 0 (all done); 12 files and 3 archives processed, 0 errors, 0 "
                    "items skipped; elapsed time 0 00:00:04; activity log " + std::string(kLog),
                    Priority::Info, 1000},
        SummaryCase{"AFileErrorIsAnError", EndedByAFileError(),
                    "kov_pci_util: run summary: status 1 (a file error left a file undone); 1 files and 0 archives "
                    "processed, 1 errors, 0 items skipped; elapsed time 0 00:00:02; activity log " + std::string(kLog),
                    Priority::Error, 1001},
        SummaryCase{"ARunThatCouldNotStartIsAnError", Ran(ExitStatus::CannotStart, 0, 0, 0),
                    "kov_pci_util: run summary: status 2 (nothing was run); 0 files and 0 archives processed, 0 "
                    "errors, 0 items skipped; elapsed time 0 00:00:00; activity log " + std::string(kLog),
                    Priority::Error, 1002},
        SummaryCase{"ClearNumbersFoundAreAWarningWithTheScansTotals", ScanFoundNumbers(),
                    "kov_pci_util: run summary: status 3 (card numbers found in the clear); 12 files and 2 archives "
                    "processed, 0 errors, 0 items skipped; scan: 5 clear card numbers in 2 files or members, 40 files "
                    "and 7 archive members scanned, incomplete: 1 item not read; elapsed time 1 01:01:01; activity log " +
                        std::string(kLog),
                    Priority::Warning, 1003},
        SummaryCase{"AnotherRunHoldingTheDriveIsAnError", Ran(ExitStatus::AnotherRunHoldsTheDrive, 0, 0, 0),
                    "kov_pci_util: run summary: status 4 (another run holds the drive, nothing was run); 0 files and "
                    "0 archives processed, 0 errors, 0 items skipped; elapsed time 0 00:00:00; activity log " +
                        std::string(kLog),
                    Priority::Error, 1004},
        SummaryCase{"SomethingLeftUndoneIsAWarningWithTheLostLogEntries", LeftUndone(),
                    "kov_pci_util: run summary: status 5 (finished, but not everything was done or read); 3 files "
                    "and 1 archives processed, 0 errors, 2 items skipped, 4 log entries lost; elapsed time 0 "
                    "00:01:15; activity log " + std::string(kLog),
                    Priority::Warning, 1005}),
    [](const auto& info) { return std::string(info.param.name); });

// `drives` maps a drive letter to its host folder; `location` is the text expected for the
// activity log.
struct LocationCase {
    const char* name;
    std::map<char, std::string> drives;
    std::string location;
};

class ActivityLogLocationTest : public ::testing::TestWithParam<LocationCase> {};

// The log's place on drive C is fixed, and the host file follows in brackets when that drive is
// mapped.
TEST_P(ActivityLogLocationTest, NamesTheHostFileWhereDriveCIsMapped) {
    kov::DriveMap drives;
    // With an empty map nothing is mapped, which is the case without a host folder to name.
    for (const auto& [letter, folder] : GetParam().drives) drives.Map(letter, folder);
    EXPECT_EQ(kov::ActivityLogLocation(drives), GetParam().location);
}

// The host path must come out with single slashes, whether the folder is "/srv/pos/c",
// "/srv/pos/c/" or just "/". A mapping for another drive adds nothing, since the log is on C. The
// letter is mapped as a capital and still printed as "c:".
INSTANTIATE_TEST_SUITE_P(
    Maps, ActivityLogLocationTest,
    ::testing::Values(
        LocationCase{"MappedFolder", {{'C', "/srv/pos/c"}}, "c:\\pos\\KOV_PCI.LOG (/srv/pos/c/pos/KOV_PCI.LOG)"},
        LocationCase{"FolderWrittenWithATrailingSlash", {{'C', "/srv/pos/c/"}},
                     "c:\\pos\\KOV_PCI.LOG (/srv/pos/c/pos/KOV_PCI.LOG)"},
        LocationCase{"TheRootItself", {{'C', "/"}}, "c:\\pos\\KOV_PCI.LOG (/pos/KOV_PCI.LOG)"},
        LocationCase{"OnlyAnotherDriveMapped", {{'D', "/srv/pos/d"}}, "c:\\pos\\KOV_PCI.LOG"},
        LocationCase{"NothingMappedAsOnWindows", {}, "c:\\pos\\KOV_PCI.LOG"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
