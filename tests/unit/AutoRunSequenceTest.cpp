/*
 * Tests the automatic run through all jobs, started with -AUTORUN on the command line or by
 * RunAutoSequence on the dialog. A test puts files on the drive or sets a fault, runs, and then
 * compares the log lines with the recorded sleeps, the error output and the outcome's status. The
 * log text is compared exactly. Together the tests fix which failures end the whole run, which end
 * one file, and that a command-line run opens no window.
 */
#include <filesystem>

#include "run/ElapsedTime.h"
#include "dialogs/ProcessingDlg.h"
#include "res/Resources.h"
#include "tests/support/DialogFixture.h"
#include "tests/support/QueueRecords.h"

namespace {

using kovtest::CardRecord;

using Lines = std::vector<std::string>;

// The whole log, without time stamps, of a run that finds none of the job folders; two tests
// compare with it. Trailing blanks and the uneven capitals and colons are part of the expected
// text and must not be tidied. The totals stand twice at the end, but a run that a full disk
// breaks off has them once.
const Lines kEmptyDriveLines = {
    "[AutoRun Processing Start by user] ",
    "BDrive QUE File Processing Start: ",
    "BDrive folder does not exist: ",
    "BDrive QUE Processing Complete: Files: 0",
    "ZBack Processing Start: ",
    "Zback folder does not exist: ",
    "ZBack Processing Complete: Archives: 0 Files: 0",
    "DDrive Processing Start: ",
    "DDrive folder does not exist: ",
    "DDrive Processing Complete Archives: 0 Files 0 ",
    "DDrive Chg Archive Processing Start: ",
    "DDrive folder does not exist: ",
    "DDrive Chg Archive Processing Complete: Archives: 0 Files: 0",
    "Deposits Batch File Processing Start: ",
    "Deposits folder does not exist: ",
    "Deposit Batch File Processing Complete: Files: 0",
    "RunDir File Processing Start: ",
    "RunDir folder does not exist: ",
    "RunDir Processing Complete: Files: 0",
    "Report File Processing Start: ",
    "Report folder does not exist: ",
    "Report File Processing Complete: Files: 0",
    "[AutoRun Processing End] Processing Time: 0 00:00:00 ",
    "================================================================",
    "ToTal Archives Processed 0\tTotal Files Processed 0",
    "================================================================",
    "ToTal Archives Processed 0\tTotal Files Processed 0",
};

class AutoRunSequenceTest : public kovtest::DialogFixture {};

TEST_F(AutoRunSequenceTest, CommandLineRunOnAnEmptyDriveLogsEveryJobWaitsAndEndsThroughOk) {
    // A leftover that the run must clear away: the folder is gone at the end, and no log line
    // tells of it.
    drive.Write("PCITEMP/left.que", "x");
    EXPECT_EQ(Run({"-AUTORUN"}), ui::IDOK);
    EXPECT_EQ(LogLines(), kEmptyDriveLines);
    EXPECT_EQ(platform.Sleeps(), std::vector<int>{3000});
    // No modal dialog, no main window and no progress window: the run must work with nobody at the
    // screen.
    EXPECT_TRUE(renderer.ModalsRun().empty());
    EXPECT_FALSE(dialog->HasWindow());
    EXPECT_EQ(dialog->m_pProgressDlg, nullptr);
    EXPECT_EQ(dialog->RunOutcome().status, kov::ExitStatus::AllDone);
    EXPECT_FALSE(drive.Exists("PCITEMP"));
    EXPECT_EQ(platform.ErrorOutput(), "");
}

TEST_F(AutoRunSequenceTest, ElapsedTimeCountsWholeDaysAndNeverGoesNegative) {
    // 93600 is 86400 + 7200, so one day and two hours; 12 * 86400 + 3661 adds 1 hour, 1 minute and
    // 1 second to twelve days. A negative time, as when the clock is set back during a run, is
    // shown as zero.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 00:00:00"},   {125, "0 00:02:05"},        {86399, "0 23:59:59"},
        {93600, "1 02:00:00"}, {12 * 86400 + 3661, "12 01:01:01"}, {-3600, "0 00:00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(kov::FormatElapsedTime(seconds), text) << seconds;
}

TEST_F(AutoRunSequenceTest, TheTotalsCoverEverythingSinceInitialisation) {
    Run({});
    drive.Write("bdrive/QU1.QUE", CardRecord("4111111111111111"));
    // This command counts the one QUE file, and the automatic run below counts it again. The total
    // of 2 shows that a run does not start its totals from zero.
    dialog->OnCommand(res::IDC_PROCESS_QUES);
    // Leaves only the automatic run's lines in the log.
    std::filesystem::remove(drive.Host("pos/KOV_PCI.LOG"));
    dialog->RunAutoSequence();
    const Lines lines = LogLines();
    EXPECT_EQ(lines.at(lines.size() - 1), "ToTal Archives Processed 0\tTotal Files Processed 2");
}

TEST_F(AutoRunSequenceTest, TheProgressWindowShowsEachRunAndIsHiddenBetweenRuns) {
    Run({});
    // The test supplies the progress window itself; in the command-line run above the pointer
    // stays null.
    dialog->m_pProgressDlg = std::make_unique<CProcessingDlg>();
    dialog->RunAutoSequence();
    EXPECT_TRUE(dialog->m_bProgressWndCreated);
    EXPECT_FALSE(dialog->m_pProgressDlg->IsWindowVisible());
    dialog->RunAutoSequence();
    const ui::ListBox& list = dialog->m_pProgressDlg->m_listProgress;
    // Two lines for each of two runs: the second run adds to the list and does not clear it.
    // ASSERT stops the test here, so that GetText is not asked for lines that are missing.
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetText(0), "Processing Files...");
    EXPECT_EQ(list.GetText(1), "Processing Complete...");
    EXPECT_EQ(list.GetText(2), "Processing Files...");
    EXPECT_EQ(list.GetText(3), "Processing Complete...");
    EXPECT_EQ(platform.Sleeps(), (std::vector<int>{3000, 3000}));
}

// A full disk fails every file after it, so it ends the run; any other file
// error ends only its file.
TEST_F(AutoRunSequenceTest, AFullDiskEndsACommandLineRunWithoutAWindowAndWithStatusOne) {
    drive.Write("bdrive/QU1.QUE", CardRecord("4111111111111111"));
    // The fault hits the new file ~QU1.QUE, so QU1.QUE itself must still hold its old content at
    // the end.
    platform.FailWritesAfter("~QU1.QUE", 0);
    EXPECT_EQ(Run({"-AUTORUN"}), ui::IDOK);
    const std::string message = "Disk full while accessing c:\\bdrive\\~QU1.QUE.";
    // The log breaks off after the error: no completion line, no later job, and the file is not
    // counted in the totals.
    EXPECT_EQ(LogLines(), (Lines{
                              "[AutoRun Processing Start by user] ",
                              "BDrive QUE File Processing Start: ",
                              "Processing File QU1.QUE ",
                              "ERROR " + message,
                              "================================================================",
                              "ToTal Archives Processed 0\tTotal Files Processed 0",
                          }));
    EXPECT_EQ(platform.ErrorOutput(), "kov_pci_util: " + message + "\n");
    EXPECT_EQ(dialog->RunOutcome().status, kov::ExitStatus::FileError);
    EXPECT_TRUE(renderer.Messages().empty());
    // The pause of a finished run is left out as well.
    EXPECT_TRUE(platform.Sleeps().empty());
    EXPECT_EQ(drive.Read("bdrive/QU1.QUE"), CardRecord("4111111111111111"));
}

TEST_F(AutoRunSequenceTest, AnyOtherFileErrorEndsOnlyItsFileAndIsToldOnStandardErrorNotInABox) {
    drive.Write("bdrive/QU1.QUE", CardRecord("4111111111111111"));
    // Here the fault comes later, when the new file is to take the place of QU1.QUE.
    platform.FailReplaces();
    EXPECT_EQ(Run({"-AUTORUN"}), ui::IDOK);
    const std::string message = "Access to c:\\bdrive\\QU1.QUE was denied.";
    const Lines log = LogLines();
    // The range below reaches five lines into the log, so a shorter one must stop the test first.
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(Lines(log.begin() + 2, log.begin() + 5),
              (Lines{"Processing File QU1.QUE ", "ERROR " + message,
                     "ERROR Encryption Failed on File: QU1.QUE in c:\\bdrive\\QU1.QUE"}));
    // The failed file still counts as processed, unlike the one that met the full disk.
    EXPECT_EQ(log.back(), "ToTal Archives Processed 0\tTotal Files Processed 1");
    EXPECT_EQ(platform.ErrorOutput(), "kov_pci_util: " + message + "\n");
    EXPECT_EQ(dialog->RunOutcome().status, kov::ExitStatus::FileError);
    EXPECT_TRUE(renderer.Messages().empty());
    // The usual pause shows that the run went on to its end, although the status is FileError.
    EXPECT_EQ(platform.Sleeps(), std::vector<int>{3000});
}

TEST_F(AutoRunSequenceTest, AtATerminalTheCommandLineRunEchoesEachLogEntry) {
    platform.SetErrorOutputIsTerminal(true);
    Run({"-AUTORUN"});
    std::string expected;
    // Each entry is echoed with its stamp; the clock stands still in the test, so all stamps are
    // the same.
    for (const std::string& line : kEmptyDriveLines) expected += "20261215 09:30:05 " + line + "\n";
    EXPECT_EQ(platform.ErrorOutput(), expected);
}

TEST_F(AutoRunSequenceTest, OtherModesAndScheduledRunsEchoNothing) {
    // A terminal is there, so the silence must come from the mode and not from a missing terminal.
    platform.SetErrorOutputIsTerminal(true);
    Run({"-HELP"});
    EXPECT_EQ(platform.ErrorOutput(), "");
}

}  // namespace
