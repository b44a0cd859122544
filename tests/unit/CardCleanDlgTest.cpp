/*
 * Drives the dialog's start-up, OK, Cancel and system command handlers, then checks the log, the
 * files left on a temporary drive and the modal boxes shown. Each test starts from a new fixture,
 * which supplies the dialog, the drive and the renderer that records the boxes. OK and Cancel end
 * with the same two log lines, but only OK tries to clear PCITEMP.
 */
#include "res/Resources.h"
#include "tests/support/DialogFixture.h"

namespace {

class CardCleanDlgTest : public kovtest::DialogFixture {};

const std::vector<std::string> kZeroTotals = {"================================================================",
                                              "ToTal Archives Processed 0\tTotal Files Processed 0"};

TEST_F(CardCleanDlgTest, NoSwitchEndsAtOnceWithZeroTotals) {
    EXPECT_EQ(Run({"plain"}), ui::IDCANCEL);
    EXPECT_EQ(LogLines(), kZeroTotals);
    EXPECT_TRUE(renderer.ModalsRun().empty());
    // Log() keeps the time stamp that LogLines() leaves out: 8 characters of date, a blank, 8 of
    // time and a blank make 18.
    EXPECT_EQ(Log().substr(0, 18), "20261215 09:30:05 ");
}

TEST_F(CardCleanDlgTest, InitialisationSetsKeysCipherAndVersion) {
    Run({});
    EXPECT_EQ(dialog->m_strKey[0], "");
    EXPECT_EQ(dialog->m_strKey[1], "12345");
    EXPECT_EQ(dialog->m_strKey[5], "56789");
    EXPECT_EQ(dialog->m_nKeyIndex, 0);
    ASSERT_NE(dialog->m_pCipher, nullptr);
    EXPECT_EQ(dialog->m_pCipher->m_strCurrentKey, "");
    EXPECT_EQ(dialog->m_staticVersion.GetWindowText().rfind("Software Version ", 0), 0u);
    ASSERT_EQ(dialog->SystemMenu().size(), 2u);
    EXPECT_EQ(dialog->SystemMenu()[1].command, 16);
    EXPECT_EQ(dialog->SystemMenu()[1].text, "&About KOV_PCI_UTIL...");
}

TEST_F(CardCleanDlgTest, OkRemovesTheScratchFolderWhenItCanBeEmptied) {
    drive.Write("PCITEMP/order1.que", "x");
    dialog->OnOK();
    EXPECT_FALSE(drive.Exists("PCITEMP"));
    EXPECT_EQ(LogLines(), kZeroTotals);
}

TEST_F(CardCleanDlgTest, OkLeavesAScratchFolderThatStillHoldsSomething) {
    // OnOK deletes the file lying directly in the folder but does not go into sub, so the folder
    // is not empty and stays.
    drive.Write("PCITEMP/sub/file", "x");
    drive.Write("PCITEMP/order1.que", "x");
    dialog->OnOK();
    EXPECT_TRUE(drive.Exists("PCITEMP/sub/file"));
    EXPECT_FALSE(drive.Exists("PCITEMP/order1.que"));
}

TEST_F(CardCleanDlgTest, CancelLeavesTheScratchFolder) {
    drive.Write("PCITEMP/order1.que", "x");
    dialog->OnCancel();
    EXPECT_TRUE(drive.Exists("PCITEMP/order1.que"));
    EXPECT_EQ(LogLines(), kZeroTotals);
}

TEST_F(CardCleanDlgTest, TotalsLineShowsArchivesFirst) {
    dialog->m_nArchivesProcessed = 3;
    dialog->m_nFilesProcessed = 7;
    dialog->OnCancel();
    EXPECT_EQ(LogLines().back(), "ToTal Archives Processed 3\tTotal Files Processed 7");
}

TEST_F(CardCleanDlgTest, SystemCommandSixteenShowsTheAboutBox) {
    dialog->OnSysCommand(16);
    // 0xF060 is SC_CLOSE; the single entry below shows that it opens no box.
    dialog->OnSysCommand(0xF060);
    EXPECT_EQ(renderer.ModalsRun(), std::vector<int>{res::IDD_ABOUTBOX});
}

}  // namespace
