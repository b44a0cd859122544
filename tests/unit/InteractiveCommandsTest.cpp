/*
 * Presses the main dialog's buttons after a logon and checks what the runs leave behind: log
 * lines, the progress window, message boxes, counters and the status field. Faults come from the
 * test platform, from a lock held on a file, or from folders put where files belong. The dialog's
 * counters grow from run to run, while the status field speaks of the latest run, and several
 * tests depend on that difference.
 */
#include <filesystem>
#include <functional>
#include <memory>

#include "dialogs/ProcessingDlg.h"
#include "res/Resources.h"
#include "tests/support/DialogFixture.h"
#include "tests/support/QueueRecords.h"

namespace {

using Lines = std::vector<std::string>;

// The main dialog after an accepted logon, its buttons pressed as the
// window would press them.
class InteractiveCommandsTest : public kovtest::DialogFixture {
protected:
    void SetUp() override { OpenInteractive(); }
    void Press(int id) { dialog->OnCommand(id); }
    // Picks the totals lines by their prefix, whose odd capitals must match the log's own. One
    // such line is expected per auto run, in the order of the runs.
    Lines TotalsLines() const {
        Lines totals;
        for (const std::string& line : LogLines())
            if (line.rfind("ToTal", 0) == 0) totals.push_back(line);
        return totals;
    }
};

TEST_F(InteractiveCommandsTest, EachJobButtonRunsItsJobs) {
    const std::pair<int, Lines> cases[] = {
        {res::IDC_PROCESS_QUES, {"BDrive QUE File Processing Start: "}},
        {res::IDC_PROCESS_BATCHES, {"Deposits Batch File Processing Start: "}},
        {res::IDC_PROCESS_DDRIVE, {"DDrive Processing Start: ", "DDrive Chg Archive Processing Start: "}},
        {res::IDC_PROCESS_ZBACK, {"ZBack Processing Start: "}},
    };
    for (const auto& [button, starts] : cases) {
        // Starts the next button with no log, or the start lines of the buttons before it would be
        // counted again.
        std::filesystem::remove(drive.Host("pos/KOV_PCI.LOG"));
        Press(button);
        Lines seen;
        for (const std::string& line : LogLines())
            if (line.find("Start: ") != std::string::npos) seen.push_back(line);
        // Compares the whole list, so a button that also started another job would fail. The
        // DDrive button is the one that starts two.
        EXPECT_EQ(seen, starts) << button;
    }
}

TEST_F(InteractiveCommandsTest, TwoAutoRunsShareOneProgressWindowAndSumTheirTotals) {
    drive.Write("bdrive/QU00000001.QUE", "");
    Press(res::IDC_AUTO_RUN);
    // Kept to show that the second run uses the same object. It must not be used after OnCancel()
    // below, which drops the dialog it points to.
    const CProcessingDlg* progress = dialog->m_pProgressDlg.get();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->HasWindow());
    // The window outlives the run but is hidden again by the time the command returns.
    EXPECT_FALSE(progress->IsWindowVisible());
    Press(res::IDC_AUTO_RUN);

    EXPECT_EQ(dialog->m_pProgressDlg.get(), progress);
    const ui::ListBox& list = progress->m_listProgress;
    // Two lines per run: the second run adds to the list and does not clear it.
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ((Lines{list.GetText(0), list.GetText(1), list.GetText(2), list.GetText(3)}),
              (Lines{"Processing Files...", "Processing Complete...", "Processing Files...", "Processing Complete..."}));
    EXPECT_FALSE(progress->IsWindowVisible());
    // The single queue file is processed in both runs, and the dialog's counter carries over, so
    // the totals read 1 and then 2.
    EXPECT_EQ(TotalsLines(), (Lines{"ToTal Archives Processed 0\tTotal Files Processed 1",
                                    "ToTal Archives Processed 0\tTotal Files Processed 2"}));
    // One pause of 3000 per auto run.
    EXPECT_EQ(platform.Sleeps(), (std::vector<int>{3000, 3000}));

    dialog->OnCancel();
    EXPECT_EQ(dialog->m_pProgressDlg, nullptr);
    // Closing the dialog leaves the second run's totals as the last ones in the log.
    EXPECT_EQ(TotalsLines().back(), "ToTal Archives Processed 0\tTotal Files Processed 2");
}

// The dialog object exists even when its window could not be made, so m_bProgressWndCreated tells
// the two states apart. While it is false, the run writes no progress lines but still does its
// work and logs its totals.
TEST_F(InteractiveCommandsTest, AProgressWindowThatCannotBeMadeShowsNothingAndIsTriedAgain) {
    renderer.SetCanShowWindows(false);
    Press(res::IDC_AUTO_RUN);
    ASSERT_NE(dialog->m_pProgressDlg, nullptr);
    EXPECT_FALSE(dialog->m_bProgressWndCreated);
    EXPECT_EQ(dialog->m_pProgressDlg->m_listProgress.GetCount(), 0);
    EXPECT_FALSE(dialog->m_pProgressDlg->IsWindowVisible());
    EXPECT_EQ(TotalsLines().size(), 1u);

    renderer.SetCanShowWindows(true);
    Press(res::IDC_AUTO_RUN);
    EXPECT_TRUE(dialog->m_bProgressWndCreated);
    // Two lines and not four, because the first run had no window to write to.
    EXPECT_EQ(dialog->m_pProgressDlg->m_listProgress.GetCount(), 2);
}

// A file error ends its file only: the box shows it, and the run goes on to
// its end, its completion line and its totals.
TEST_F(InteractiveCommandsTest, AFileErrorIsShownAndTheRunAndTheOperatorGoOn) {
    drive.Write("bdrive/QU00000001.QUE", "");
    drive.MakeFolder("pos/deposits");
    platform.FailReplaces();

    Press(res::IDC_PROCESS_QUES);
    Press(res::IDC_AUTO_RUN);
    // Both runs meet the same file and fail on it, so there is one box from each.
    ASSERT_EQ(renderer.Messages().size(), 2u);
    for (const auto& message : renderer.Messages()) {
        EXPECT_EQ(message.text, "Access to c:\\bdrive\\QU00000001.QUE was denied.");
        EXPECT_EQ(message.caption, "KOV_PCI_UTIL");
    }
    EXPECT_FALSE(dialog->m_pProgressDlg->IsWindowVisible());
    EXPECT_EQ(dialog->m_pProgressDlg->m_listProgress.GetCount(), 2);
    EXPECT_FALSE(TotalsLines().empty());
    // The failed file counts both as a file and as an error, which is also why m_nFilesProcessed
    // reaches 2 at the end.
    EXPECT_EQ(dialog->m_editStatus.GetWindowText(),
              "AUTO RUN met a file error: files 1, archives 0, errors 1, skipped 0");

    // With the old log gone, the last line must come from the batch job, which shows that the
    // dialog still works after the errors.
    std::filesystem::remove(drive.Host("pos/KOV_PCI.LOG"));
    Press(res::IDC_PROCESS_BATCHES);
    EXPECT_EQ(LogLines().back(), "Deposit Batch File Processing Complete: Files: 0");
    EXPECT_EQ(dialog->m_nFilesProcessed, 2);
}

// One run and the sentence it must leave in the status field.
struct StatusCase {
    const char* name;
    // What the drive holds and the platform does.
    std::function<void(kovtest::TempDrive&, kovtest::FaultyPlatform&)> drive;
    // A file another program holds during the run, if any.
    const char* heldFile;
    int button;
    std::string statusLine;
};

// Without this, GoogleTest would print the row as raw bytes, since it cannot print the function it
// holds.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

// Shared setup of one queue file with a card record, which gives a run something to change.
const auto kOneQueueFile = [](kovtest::TempDrive& drive, kovtest::FaultyPlatform&) {
    drive.Write("bdrive/QU00000001.QUE", kovtest::CardRecord("4111111111111111"));
};

class RunStatusLineTest : public InteractiveCommandsTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(RunStatusLineTest, TheStatusFieldTellsWhatTheRunDid) {
    const StatusCase& c = GetParam();
    // The row's setup has to come first, since it may create the very file that is locked next.
    // The lock is then held until the test ends, so it covers the whole run.
    c.drive(drive, platform);
    std::unique_ptr<kovtest::FileLock> otherProgram;
    if (c.heldFile) otherProgram = std::make_unique<kovtest::FileLock>(drive.Host(c.heldFile));
    Press(c.button);
    EXPECT_EQ(dialog->m_editStatus.GetWindowText(), c.statusLine);
}

// The wording has grades. A run with nothing to do is still "done". A file held by another program
// leaves "something undone", whereas a failed replace is "a file error", though both count one
// file and one error. When the run lock is not obtained, the line says that nothing was done and
// gives no counts.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunStatusLineTest,
    ::testing::Values(
        StatusCase{"AnAutoRunThatDidEverything", kOneQueueFile, nullptr, res::IDC_AUTO_RUN,
                   "AUTO RUN done: files 1, archives 0, errors 0, skipped 0"},
        StatusCase{"AJobOnAnEmptyFolder", kOneQueueFile, nullptr, res::IDC_PROCESS_DDRIVE,
                   "Process DDrive done: files 0, archives 0, errors 0, skipped 0"},
        StatusCase{"AFileHeldByAnotherProgram", kOneQueueFile, "bdrive/QU00000001.QUE", res::IDC_PROCESS_QUES,
                   "Process Ques left something undone: files 1, archives 0, errors 1, skipped 0"},
        StatusCase{"AFileError",
                   [](kovtest::TempDrive& drive, kovtest::FaultyPlatform& platform) {
                       kOneQueueFile(drive, platform);
                       platform.FailReplaces();
                   },
                   nullptr, res::IDC_PROCESS_QUES,
                   "Process Ques met a file error: files 1, archives 0, errors 1, skipped 0"},
        StatusCase{"ADriveHeldByAnotherRun",
                   [](kovtest::TempDrive& drive, kovtest::FaultyPlatform&) { drive.Write("KOV_PCI.LCK", ""); },
                   "KOV_PCI.LCK", res::IDC_PROCESS_BATCHES,
                   "Process Batches did nothing: another run is in progress"},
        StatusCase{"ARunLockThatCannotBeMade",
                   [](kovtest::TempDrive& drive, kovtest::FaultyPlatform& platform) {
                       // A folder takes the lock file's name, and failing renames keep it from
                       // being moved out of the way.
                       drive.MakeFolder("KOV_PCI.LCK");
                       platform.FailRenames();
                   },
                   nullptr, res::IDC_AUTO_RUN, "AUTO RUN did nothing: the run lock cannot be created"},
        StatusCase{"AnActivityLogThatCannotBeWritten",
                   [](kovtest::TempDrive& drive, kovtest::FaultyPlatform&) {
                       // The file has to go before a folder can take its name. The log then cannot
                       // be opened for writing, and the three entries of this run are counted as
                       // lost.
                       std::filesystem::remove(drive.Host("pos/KOV_PCI.LOG"));
                       drive.MakeFolder("pos/KOV_PCI.LOG");
                   },
                   nullptr, res::IDC_PROCESS_ZBACK,
                   "Process ZBack left something undone: files 0, archives 0, errors 0, skipped 0, "
                   "log entries lost 3"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counters carry over for the totals block; the status field tells only
// what the last run did.
TEST_F(InteractiveCommandsTest, TheStatusFieldTellsOnlyTheLastRunsOwnCounts) {
    drive.Write("bdrive/QU00000001.QUE", "");
    Press(res::IDC_PROCESS_QUES);
    Press(res::IDC_AUTO_RUN);
    EXPECT_EQ(dialog->m_nFilesProcessed, 2);
    EXPECT_EQ(dialog->m_editStatus.GetWindowText(), "AUTO RUN done: files 1, archives 0, errors 0, skipped 0");
    // RunOutcome() gives the running total of both runs, 2, where the status field above says 1.
    EXPECT_EQ(dialog->RunOutcome().files, 2);
}

}  // namespace
