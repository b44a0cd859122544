/*
 * Checks the two processors that rewrite text files in place: RipDepositBatch, which drops detail
 * lines, and ProtectListFile, which masks card columns. Both treat LF and CRLF as line ends, write
 * CRLF, and stop at 0x1A. Short texts pin down the rules, and lines longer than the reader's
 * buffer then show that the rules hold across refills with little memory. Faulty platforms show
 * what is left after a read or write error.
 */
#include <gtest/gtest.h>

#include "platform/BufferedReader.h"
#include "protect/DepositBatchRip.h"
#include "protect/ListFileProtection.h"
#include "tests/support/AllocationPeak.h"
#include "tests/support/DialogFixture.h"
#include "tests/support/FaultyPlatform.h"
#include "tests/support/SameBytes.h"

namespace {

class TextFileProcessorsTest : public ::testing::Test {
protected:
    // Takes the content through a real file and back. The callback receives read errors, none of
    // which are expected here, so a call to it fails the test.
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
    // Lines of only spaces and tabs are dropped before counting, so in the second case D1 is the
    // last line and is kept as the closing one. White space around text, a NUL and a lone CR
    // inside a line are kept. The explicit length of 14 is needed because the literal would
    // otherwise end at its first NUL. The literal after \x1A is split because the a and f of
    // "after" would be read as further hex digits.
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

// Lines around the reader's buffer in length and far longer, so that a line
// comes whole, in pieces, or with its CR at the buffer's end; the memory the
// processors take stays far below one long line.
constexpr std::size_t kBuffer = kov::BufferedReader::kBufferSize;
// Sixteen buffers, so the memory limit of a quarter buffer used below is 1/64 of such a line.
constexpr std::size_t kLong = 16 * kBuffer;

// A detail line of the length given: a digit first, then digits.
std::string DetailLine(std::size_t length) {
    // The length must be at least 1, since the first character is overwritten.
    std::string line(length, '5');
    line[0] = '4';
    return line;
}

std::string Masked(std::string line) {
    // Positions 53 to 59 counted from 0, the seven card characters that ProtectListFile
    // overwrites. The line must have at least 60 characters to keep its length.
    line.replace(53, 7, "xxxxxxx");
    return line;
}

TEST_F(TextFileProcessorsTest, RipKeepsLinesLongerThanItsBufferAndHoldsNone) {
    const std::string spaces(2 * kBuffer + 5, ' ');
    struct Case {
        std::string name;
        std::string content;
        std::string ripped;
    };
    // A first line of kBuffer - 1 characters puts its CR in the last byte of the buffer and its LF
    // in the next fill. With more than two buffers of spaces, whether a line is blank is known
    // only after its start has left the buffer: spaces before H2 must still be written, while the
    // same spaces with only a tab behind them must vanish, which makes D the closing line.
    const std::vector<Case> cases = {
        {"long header, detail and closing lines",
         DetailLine(kLong) + "\r\nH2\r\n" + DetailLine(kLong) + "\r\n" + DetailLine(kBuffer + 1) + "\r\n",
         DetailLine(kLong) + "\r\nH2\r\n" + DetailLine(kBuffer + 1) + "\r\n"},
        {"lines just under, at and over the buffer, CR at its end",
         DetailLine(kBuffer - 1) + "\r\n" + DetailLine(kBuffer) + "\n" + "D\r\n" + DetailLine(kBuffer + 1) + "\r\n",
         DetailLine(kBuffer - 1) + "\r\n" + DetailLine(kBuffer) + "\r\n" + DetailLine(kBuffer + 1) + "\r\n"},
        {"a long blank line is dropped; long white space before text is kept",
         spaces + "\r\nH1\r\n" + spaces + "H2\r\nD\r\n" + spaces + "\t\r\n",
         "H1\r\n" + spaces + "H2\r\nD\r\n"},
        {"a long closing line ended by the file or by 0x1A",
         "H1\r\nH2\r\nD\r\n" + DetailLine(kLong) + "\x1A" "after\r\n",
         "H1\r\nH2\r\n" + DetailLine(kLong) + "\r\n"},
        {"a long last line without a line end, a lone CR in it",
         "H1\r\nH2\r\n" + DetailLine(kLong) + "\r" + DetailLine(kBuffer),
         "H1\r\nH2\r\n" + DetailLine(kLong) + "\r" + DetailLine(kBuffer) + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drive.Write("pos/deposits/C091030.001", c.content);
        // Starts after the input is written and is read before the result is loaded, so that the
        // test's own large strings stay out of the measurement.
        const kovtest::AllocationPeak peak;
        EXPECT_TRUE(kov::RipDepositBatch(drive.Platform(), "c:\\pos\\deposits\\C091030.001",
                                         [](const kov::FileError& error) { ADD_FAILURE() << error.what(); })
                        .Done());
        EXPECT_LT(peak.Bytes(), kBuffer / 4);
        EXPECT_TRUE(kovtest::SameBytes(drive.Read("pos/deposits/C091030.001"), c.ripped));
    }
}

// A disk that fills while a kept line is copied is a write error, raised as
// such: never told as a file that could not be read.
TEST_F(TextFileProcessorsTest, RipRaisesAWriteErrorInALongKeptLine) {
    kovtest::FaultyPlatform platform(drive.Platform());
    // The name with the tilde is the rip's work file. Three buffers is well inside the header line
    // of sixteen, so the failure comes in the middle of copying it.
    platform.FailWritesAfter("~C091030.001", 3 * kBuffer);
    drive.Write("pos/deposits/C091030.001", "H1\r\n" + DetailLine(kLong) + "\r\nT\r\n");
    EXPECT_THROW(kov::RipDepositBatch(platform, "c:\\pos\\deposits\\C091030.001",
                                      [](const kov::FileError& error) { ADD_FAILURE() << error.what(); }),
                 kov::FileError);
    // The original is untouched: 4 bytes of H1 with its line end, the long line, its line end of 2
    // and the last line of 3.
    EXPECT_EQ(drive.Read("pos/deposits/C091030.001").size(), 4 + kLong + 5);
}

TEST_F(TextFileProcessorsTest, ListMasksLinesLongerThanItsBufferAndHoldsNone) {
    // Lines before the detail line that bring the end of the reader's
    // first fill into the card columns.
    const std::string shortLine(98, 'a');
    // Filled to exactly kBuffer - 56 bytes, so that the detail line after it has its first 56
    // characters in the first fill: card positions 53 to 55 come before the refill and 56 to 59
    // after it. The filler lines start with letters and so stay unmasked.
    std::string reachingTheColumns;
    while (reachingTheColumns.size() + shortLine.size() + 2 <= kBuffer - 56) reachingTheColumns += shortLine + "\r\n";
    // The 2 is for the line end. If the buffer size changes, kBuffer - 56 must still leave a
    // remainder of at least 2 when divided by 100, or this unsigned subtraction wraps.
    reachingTheColumns += std::string(kBuffer - 56 - reachingTheColumns.size() - 2, 'b') + "\r\n";
    struct Case {
        std::string name;
        std::string content;
        std::string masked;
    };
    // Masking must find its columns by position in the line, not in the buffer. A long line
    // starting with a letter stays as it is through all its pieces, and the text after 0x1A is
    // dropped even though it would be a detail line.
    const std::vector<Case> cases = {
        {"lines just under, at and over the buffer, CR at its end",
         DetailLine(kBuffer - 1) + "\r\n" + DetailLine(kBuffer) + "\n" + DetailLine(kBuffer + 1) + "\r\n",
         Masked(DetailLine(kBuffer - 1)) + "\r\n" + Masked(DetailLine(kBuffer)) + "\r\n" +
             Masked(DetailLine(kBuffer + 1)) + "\r\n"},
        {"a line far longer than the buffer, the last without a line end",
         "short\r\n" + DetailLine(kLong) + "\r\n" + DetailLine(kLong),
         "short\r\n" + Masked(DetailLine(kLong)) + "\r\n" + Masked(DetailLine(kLong)) + "\r\n"},
        {"the card columns across the end of the first fill",
         reachingTheColumns + DetailLine(200) + "\r\n",
         reachingTheColumns + Masked(DetailLine(200)) + "\r\n"},
        {"a long line that starts with a letter, one ended by 0x1A",
         "A" + DetailLine(kLong) + "\r\n" + DetailLine(kLong) + "\x1A" + DetailLine(80),
         "A" + DetailLine(kLong) + "\r\n" + Masked(DetailLine(kLong)) + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drive.Write("PCITEMP/Deposit.lst", c.content);
        const kovtest::AllocationPeak peak;
        EXPECT_TRUE(kov::ProtectListFile(drive.Platform(), "c:\\PCITEMP\\Deposit.lst").Done());
        EXPECT_LT(peak.Bytes(), kBuffer / 4);
        EXPECT_TRUE(kovtest::SameBytes(drive.Read("PCITEMP/Deposit.lst"), c.masked));
    }
}

TEST_F(DepositRipInTheDialogTest, ReadErrorKeepsTheFileAndShowsTheError) {
    drive.Write("pos/deposits/c1.001", "H1\r\nH2\r\nD\r\nT\r\n");
    // The work file must be gone after the failed read, the original kept whole, and the error
    // shown once with the file's path.
    platform.FailReadsOf("c1.001");
    EXPECT_NE(dialog->RipDepositBatch("c:\\pos\\deposits\\c1.001"), 0);
    EXPECT_EQ(drive.Read("pos/deposits/c1.001"), "H1\r\nH2\r\nD\r\nT\r\n");
    EXPECT_FALSE(drive.Exists("pos/deposits/~c1.001"));
    ASSERT_EQ(renderer.Messages().size(), 1u);
    EXPECT_NE(renderer.Messages()[0].text.find("c:\\pos\\deposits\\c1.001"), std::string::npos);
    EXPECT_EQ(renderer.Messages()[0].caption, "KOV_PCI_UTIL");
}

TEST_F(TextFileProcessorsTest, ListMasksSevenCardCharactersOfDetailLines) {
    // 1 + 52 + 7 + 6 makes 66 characters, the shortest line that is masked; line65 is one short
    // and stays unchanged.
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
    // A line is masked when it starts with a digit and is long enough, whatever stands in the
    // columns, so even spaces become x. A letter or a space in front leaves it alone. Unlike the
    // rip, this keeps empty lines.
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
