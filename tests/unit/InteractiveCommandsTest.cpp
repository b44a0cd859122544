#include <filesystem>

#include "dialogs/ProcessingDlg.h"
#include "res/Resources.h"
#include "tests/support/DialogFixture.h"

namespace {

using Lines = std::vector<std::string>;

// The main dialog after an accepted logon, its buttons pressed as the
// window would press them.
class InteractiveCommandsTest : public kovtest::DialogFixture {
protected:
    void SetUp() override { OpenInteractive(); }
    void Press(int id) { dialog->OnCommand(id); }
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
        std::filesystem::remove(drive.Host("pos/KOV_PCI.LOG"));
        Press(button);
        Lines seen;
        for (const std::string& line : LogLines())
            if (line.find("Start: ") != std::string::npos) seen.push_back(line);
        EXPECT_EQ(seen, starts) << button;
    }
}

TEST_F(InteractiveCommandsTest, TwoAutoRunsShareOneProgressWindowAndSumTheirTotals) {
    drive.Write("bdrive/QU00000001.QUE", "");
    Press(res::IDC_AUTO_RUN);
    const CProcessingDlg* progress = dialog->m_pProgressDlg.get();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->HasWindow());
    EXPECT_FALSE(progress->IsWindowVisible());
    Press(res::IDC_AUTO_RUN);

    EXPECT_EQ(dialog->m_pProgressDlg.get(), progress);
    const ui::ListBox& list = progress->m_listProgress;
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ((Lines{list.GetText(0), list.GetText(1), list.GetText(2), list.GetText(3)}),
              (Lines{"Processing Files...", "Processing Complete...", "Processing Files...", "Processing Complete..."}));
    EXPECT_FALSE(progress->IsWindowVisible());
    EXPECT_EQ(TotalsLines(), (Lines{"ToTal Archives Processed 0\tTotal Files Processed 1",
                                    "ToTal Archives Processed 0\tTotal Files Processed 2"}));
    EXPECT_EQ(platform.Sleeps(), (std::vector<int>{3000, 3000}));

    dialog->OnCancel();
    EXPECT_EQ(dialog->m_pProgressDlg, nullptr);
    EXPECT_EQ(TotalsLines().back(), "ToTal Archives Processed 0\tTotal Files Processed 2");
}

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
    EXPECT_EQ(dialog->m_pProgressDlg->m_listProgress.GetCount(), 2);
}

TEST_F(InteractiveCommandsTest, AFileErrorInAButtonsJobIsShownAndTheOperatorGoesOn) {
    drive.Write("bdrive/QU00000001.QUE", "");
    drive.MakeFolder("pos/deposits");
    platform.FailReplaces();

    Press(res::IDC_PROCESS_QUES);
    Press(res::IDC_AUTO_RUN);
    ASSERT_EQ(renderer.Messages().size(), 2u);
    for (const auto& message : renderer.Messages()) {
        EXPECT_EQ(message.text, "Access to c:\\bdrive\\QU00000001.QUE was denied.");
        EXPECT_EQ(message.caption, "KOV_PCI_UTIL");
    }
    // The interrupted run leaves its window as it was.
    EXPECT_TRUE(dialog->m_pProgressDlg->IsWindowVisible());
    EXPECT_EQ(dialog->m_pProgressDlg->m_listProgress.GetCount(), 1);
    EXPECT_TRUE(TotalsLines().empty());

    std::filesystem::remove(drive.Host("pos/KOV_PCI.LOG"));
    Press(res::IDC_PROCESS_BATCHES);
    EXPECT_EQ(LogLines().back(), "Deposit Batch File Processing Complete: Files: 0");
    EXPECT_EQ(dialog->m_nFilesProcessed, 0);
}

}  // namespace
