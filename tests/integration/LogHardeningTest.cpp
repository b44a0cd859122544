/*
 * Checks that the activity log keeps one entry per line, whatever goes into it and however a write
 * ends. One test feeds control characters through file and archive names and expects them escaped;
 * the other cuts a write short and expects the next append to finish the broken line first. Both
 * compare the log's full text, so they rely on the fixture's fixed time and on starting without a
 * log.
 */
#include <filesystem>
#include <regex>

#include "tests/support/DialogFixture.h"
#include "tests/support/QueueRecords.h"
#include "tests/support/ZipTool.h"

namespace {

using Lines = std::vector<std::string>;

class LogHardeningTest : public kovtest::DialogFixture {
protected:
    void SetUp() override {
        Run({});  // keys and cipher as initialisation leaves them
        // Drops what Run logged, so that the exact comparisons see just the entries of the test
        // itself.
        std::filesystem::remove(drive.Host("pos/KOV_PCI.LOG"));
    }
};

TEST_F(LogHardeningTest, NamesFromTheDriveCannotWriteLinesOfTheirOwn) {
    drive.Write("bdrive/QU\nevil::0:0:::\n.QUE", kovtest::CardRecord("4111111111111111"));
    drive.Write("bdrive/QU\x1B[2J\t.QUE", kovtest::CardRecord("4111111111111111"));
    kovtest::MakeZip(drive.Host("ddrive/B\r\x7F.zip"), {{"readme.txt", "read me"}});
    {
        // Only the second file is locked, which sends its name through the error lines as well;
        // the lock ends with this block, before the archive job.
        kovtest::FileLock held(drive.Host("bdrive/QU\x1B[2J\t.QUE"));
        dialog->ProcessBDriveQueJob();
    }
    dialog->ProcessDDriveJob();

    const std::string log = Log();
    // A raw control character inside an entry fails the printable range, and the carriage return
    // is allowed only at the end.
    const std::regex entry("20261215 09:30:05 [\\x20-\\x7E]*\r");
    std::size_t start = 0;
    for (std::size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_TRUE(std::regex_match(log.substr(start, end - start), entry)) << log.substr(start, end - start);
    // The loop stops after the last newline, so a tail without one would leave start short of the
    // size.
    EXPECT_EQ(start, log.size());
    EXPECT_EQ(LogLines(), (Lines{
                              "BDrive QUE File Processing Start: ",
                              "Processing File QU\\nevil::0:0:::\\n.QUE ",
                              "Processing File QU\\x1B[2J\\t.QUE ",
                              "ERROR File Not Opened, held by another program: QU\\x1B[2J\\t.QUE in "
                              "c:\\bdrive\\QU\\x1B[2J\\t.QUE",
                              "ERROR Encryption Failed on File: QU\\x1B[2J\\t.QUE in c:\\bdrive\\QU\\x1B[2J\\t.QUE",
                              "BDrive QUE Processing Complete: Files: 2",
                              "DDrive Processing Start: ",
                              "Processing Archive c:\\ddrive\\B\\r\\x7F.zip",
                              "DDrive Processing Complete Archives: 1 Files 0 ",
                          }));
}

// A full disk cuts an entry short; the next entry, once there is room
// again, still starts a line of its own, and each entry is one write.
TEST_F(LogHardeningTest, AnEntryCutShortByAFullDiskIsEndedBeforeTheNext) {
    const std::string entry = "20261215 09:30:05 Processing File a.que\r\n";
    // Ten bytes leave "20261215 0", which needs a full line ending; one byte less than the entry
    // leaves the carriage return in place, so only the newline may be added.
    for (const std::size_t written : {std::size_t{10}, entry.size() - 1}) {
        std::filesystem::remove(drive.Host("pos/KOV_PCI.LOG"));
        platform.FailWritesAfter("KOV_PCI.LOG", written);
        EXPECT_FALSE(dialog->AppendLog(kov::kActivityLog, "Processing File a.que\r\n"));
        platform.FailWritesAfter("", 0);
        // Counted after the failed append, so the single new event shows that the missing line
        // ending and the next entry go out together.
        const std::size_t writesBefore = platform.Events().size();
        EXPECT_TRUE(dialog->AppendLog(kov::kActivityLog, "next\r\n"));
        EXPECT_EQ(Log(), entry.substr(0, written) + (written == entry.size() - 1 ? "\n" : "\r\n") +
                             "20261215 09:30:05 next\r\n");
        EXPECT_EQ(platform.Events().size(), writesBefore + 1);
    }
}

}  // namespace
