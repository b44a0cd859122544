#include <gtest/gtest.h>

#include "protect/DepositBatchRip.h"
#include "protect/ListFileProtection.h"
#include "tests/support/AllocationPeak.h"
#include "tests/support/DialogFixture.h"

namespace {

class TextFileProcessorsTest : public ::testing::Test {
protected:
    std::string Rip(const std::string& content) {
        drive.Write("pos/deposits/C091030.001", content);
        EXPECT_TRUE(kov::RipDepositBatch(drive.Platform(), "c:\\pos\\deposits\\C091030.001",
                                         [](const kov::FileError& error) { ADD_FAILURE() << error.what(); })
                        .Done());
        return drive.Read("pos/deposits/C091030.001");
    }
    std::string Mask(const std::string& content) {
        drive.Write("PCITEMP/Deposit.lst", content);
        EXPECT_TRUE(kov::ProtectListFile(drive.Platform(), "c:\\PCITEMP\\Deposit.lst").Done());
        return drive.Read("PCITEMP/Deposit.lst");
    }

    kovtest::TempDrive drive;
};

// The dialog shows the read error the rip caught in the standard error box.
class DepositRipInTheDialogTest : public kovtest::DialogFixture {
protected:
    void SetUp() override { Run({}); }
};

TEST_F(TextFileProcessorsTest, RipKeepsTheTwoHeaderLinesAndTheClosingLine) {
    struct Case {
        std::string content;
        std::string ripped;
    };
    const std::vector<Case> cases = {
        {"H1\r\nH2\r\nD1 4111111111111111\r\nD2\r\nT\r\n", "H1\r\nH2\r\nT\r\n"},
        {"\r\n  \r\nH1\n\t\nH2\n\nD1\n \n", "H1\r\nH2\r\nD1\r\n"},
        {"H1\nH2\nT", "H1\r\nH2\r\nT\r\n"},
        {"H1\r\nH2", "H1\r\nH2\r\n"},
        {"only", "only\r\n"},
        {"", ""},
        {"   \r\n\t\r\n", ""},
        {"  H1 \r\nH2\r\nD\r\n  T  \r\n", "  H1 \r\nH2\r\n  T  \r\n"},
        {"H1\r\nH2\r\nD\r\nT\x1A" "after\r\nmore\r\n", "H1\r\nH2\r\nT\r\n"},
        {std::string("H\0 1\r\nH2\r\nT\0\r\n", 14), std::string("H\0 1\r\nH2\r\nT\0\r\n", 14)},
        {"H1\rX\r\nH2\r\n", "H1\rX\r\nH2\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Rip(c.content), c.ripped) << c.content;
    EXPECT_EQ(Rip("H1\r\nH2\r\nT\r\n"), "H1\r\nH2\r\nT\r\n") << "ripping again changes nothing";
}

// The rip keeps the header and the last line it has read, never the lines
// between: the memory it takes follows the longest line, not the file.
TEST_F(TextFileProcessorsTest, RipHoldsOnlyOneLineHoweverLongTheFile) {
    const std::string longLine(50 * 1024 * 1024, '7');
    EXPECT_EQ(Rip("H1\r\nH2\r\n" + longLine + "\r\nT\r\n"), "H1\r\nH2\r\nT\r\n");

    constexpr std::size_t kLine = 256 * 1024;
    std::string manyLines = "H1\r\nH2\r\n";
    for (char digit = '0'; digit <= '9'; ++digit)
        for (int copies = 0; copies < 4; ++copies) manyLines += std::string(kLine, digit) + "\r\n";
    drive.Write("pos/deposits/C091030.002", manyLines + "T\r\n");
    manyLines = {};
    const kovtest::AllocationPeak peak;
    EXPECT_TRUE(kov::RipDepositBatch(drive.Platform(), "c:\\pos\\deposits\\C091030.002",
                                     [](const kov::FileError& error) { ADD_FAILURE() << error.what(); })
                    .Done());
    // A line, the line kept, and a line gathered across the reader's fills
    // with room to grow; the file is forty lines.
    EXPECT_LT(peak.Bytes(), 6 * kLine);
    EXPECT_EQ(drive.Read("pos/deposits/C091030.002"), "H1\r\nH2\r\nT\r\n");
}

TEST_F(DepositRipInTheDialogTest, ReadErrorKeepsTheFileAndShowsTheError) {
    drive.Write("pos/deposits/c1.001", "H1\r\nH2\r\nD\r\nT\r\n");
    platform.FailReadsOf("c1.001");
    EXPECT_NE(dialog->RipDepositBatch("c:\\pos\\deposits\\c1.001"), 0);
    EXPECT_EQ(drive.Read("pos/deposits/c1.001"), "H1\r\nH2\r\nD\r\nT\r\n");
    EXPECT_FALSE(drive.Exists("pos/deposits/~c1.001"));
    ASSERT_EQ(renderer.Messages().size(), 1u);
    EXPECT_NE(renderer.Messages()[0].text.find("c:\\pos\\deposits\\c1.001"), std::string::npos);
    EXPECT_EQ(renderer.Messages()[0].caption, "KOV_PCI_UTIL");
}

TEST_F(TextFileProcessorsTest, ListMasksSevenCardCharactersOfDetailLines) {
    const std::string detail66 = "4" + std::string(52, ' ') + "1234567" + "890123";
    const std::string masked66 = "4" + std::string(52, ' ') + "xxxxxxx" + "890123";
    const std::string line65 = detail66.substr(0, 65);
    const std::string letter80 = "A" + std::string(52, ' ') + "4111111111111111" + std::string(11, ' ');
    const std::string space80 = " " + letter80.substr(1);
    const std::string blanks = "0" + std::string(79, ' ');
    const std::string maskedBlanks = "0" + std::string(52, ' ') + "xxxxxxx" + std::string(20, ' ');
    struct Case {
        std::string content;
        std::string masked;
    };
    const std::vector<Case> cases = {
        {detail66 + "\r\n", masked66 + "\r\n"},
        {line65 + "\r\n", line65 + "\r\n"},
        {letter80 + "\n" + space80 + "\n", letter80 + "\r\n" + space80 + "\r\n"},
        {blanks, maskedBlanks + "\r\n"},
        {"\n\nshort\n", "\r\n\r\nshort\r\n"},
        {detail66 + "\x1A" + detail66, masked66 + "\r\n"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Mask(c.content), c.masked) << c.content;
    EXPECT_EQ(Mask(masked66 + "\r\n"), masked66 + "\r\n") << "masking again changes nothing";
}

}  // namespace
