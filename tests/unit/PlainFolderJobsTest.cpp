/*
 * Runs the four jobs that each work through one plain folder and checks which files they take,
 * what they log and what they count. Each test fills a temporary drive, calls the jobs with the
 * fixture's shared context, then compares the whole log, the counters and the bytes left on the
 * drive. Two further tests make the platform fail, to separate an error that costs one file from
 * one that ends the job.
 */
#include "jobs/PlainFolderJobs.h"
#include "tests/support/JobFixture.h"
#include "tests/support/QueueRecords.h"
#include "tests/support/SameBytes.h"
#include "util/FileError.h"

namespace {

using kovtest::CardRecord;

const std::string kQueue = CardRecord("4111111111111111");

class PlainFolderJobsTest : public kovtest::JobFixture {
protected:
    // A queue file counts as protected once the character at index 121 is no longer a blank. The
    // file must be longer than that, as the index is not checked.
    bool Protected(const std::string& relative) { return drive.Read(relative)[121] != ' '; }
};

TEST_F(PlainFolderJobsTest, AMissingFolderGetsItsLinesAndCountsNothing) {
    struct Case {
        void (*job)(const kov::JobContext&);
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {&kov::ProcessBDriveQueJob,
         {"BDrive QUE File Processing Start: ", "BDrive folder does not exist: ",
          "BDrive QUE Processing Complete: Files: 0"}},
        {&kov::ProcessDepositsJob,
         {"Deposits Batch File Processing Start: ", "Deposits folder does not exist: ",
          "Deposit Batch File Processing Complete: Files: 0"}},
        {&kov::ProcessRunDirJob,
         {"RunDir File Processing Start: ", "RunDir folder does not exist: ", "RunDir Processing Complete: Files: 0"}},
        {&kov::ProcessReportJob,
         {"Report File Processing Start: ", "Report folder does not exist: ",
          "Report File Processing Complete: Files: 0"}},
    };
    for (const Case& c : cases) {
        // The log is compared whole, so the lines of the job before must go first.
        ClearLog();
        c.job(context);
        EXPECT_EQ(LogLines(), c.lines);
    }
    // The counters are not reset between the jobs, so one check at the end covers all four.
    EXPECT_EQ(counters.files, 0);
}

TEST_F(PlainFolderJobsTest, BDriveCountsEveryQueueFileAndReportsALockedOne) {
    // A folder whose name fits the job's pattern: it must be neither logged nor counted.
    drive.MakeFolder("bdrive/QUTEMP.QUE");
    drive.Write("bdrive/QU00000001.QUE", kQueue);
    drive.Write("bdrive/qu00000002.que", kQueue);
    drive.Write("bdrive/QX00000003.QUE", kQueue);
    // Starts above zero to show that the job adds to the run's total: 5 and its 2 files give 7,
    // while its own complete line still says 2.
    counters.files = 5;
    {
        // Held only while the job runs, so that the file can be read back below. The locked file
        // is still counted, and its bytes must not change.
        kovtest::FileLock lock(drive.Host("bdrive/qu00000002.que"));
        kov::ProcessBDriveQueJob(context);
    }
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "BDrive QUE File Processing Start: ",
                              "Processing File QU00000001.QUE ",
                              "Processing File qu00000002.que ",
                              "ERROR File Not Opened, held by another program: qu00000002.que in "
                              "c:\\bdrive\\qu00000002.que",
                              "ERROR Encryption Failed on File: qu00000002.que in c:\\bdrive\\qu00000002.que",
                              "BDrive QUE Processing Complete: Files: 2",
                          }));
    EXPECT_EQ(counters.files, 7);
    EXPECT_TRUE(Protected("bdrive/QU00000001.QUE"));
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("bdrive/qu00000002.que"), kQueue));
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("bdrive/QX00000003.QUE"), kQueue));
}

TEST_F(PlainFolderJobsTest, EachJobTakesOnlyItsOwnNames) {
    // The deposits job drops the detail line with the card number instead of masking it: of these
    // four lines, H1, H2 and T remain.
    const std::string batch = "H1\r\nH2\r\nD1 4111111111111111\r\nT\r\n";
    drive.Write("pos/deposits/C091030.001", batch);
    drive.Write("pos/deposits/c091031.002", batch);
    drive.Write("pos/deposits/deposit.txt", batch);
    drive.Write("rundir/order.que", kQueue);
    drive.Write("rundir/order1.que", kQueue);
    // The Report job takes names that begin with order, so the first three are processed and
    // reorder.que is not. The RunDir job takes order.que alone and leaves order1.que.
    for (const char* name : {"order.que", "order1.que", "orders.que", "reorder.que"})
        drive.Write(std::string("Report/") + name, kQueue);

    // The calls must keep this order, because one log holds the lines of all three. Their counts
    // add up to the 6 checked at the end: 2, 1 and 3.
    kov::ProcessDepositsJob(context);
    kov::ProcessRunDirJob(context);
    kov::ProcessReportJob(context);
    // The text must match to the last blank: the RunDir job ends its file line with one, the other
    // two jobs do not.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "Deposits Batch File Processing Start: ",
                              "Processing File C091030.001",
                              "Processing File c091031.002",
                              "Deposit Batch File Processing Complete: Files: 2",
                              "RunDir File Processing Start: ",
                              "Processing File order.que ",
                              "RunDir Processing Complete: Files: 1",
                              "Report File Processing Start: ",
                              "Processing File order.que",
                              "Processing File order1.que",
                              "Processing File orders.que",
                              "Report File Processing Complete: Files: 3",
                          }));
    EXPECT_EQ(drive.Read("pos/deposits/C091030.001"), "H1\r\nH2\r\nT\r\n");
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("pos/deposits/deposit.txt"), batch));
    EXPECT_TRUE(Protected("rundir/order.que"));
    EXPECT_FALSE(Protected("rundir/order1.que"));
    EXPECT_TRUE(Protected("Report/orders.que"));
    EXPECT_FALSE(Protected("Report/reorder.que"));
    EXPECT_EQ(counters.files, 6);
}

TEST_F(PlainFolderJobsTest, AFileErrorEndsOnlyItsFile) {
    drive.Write("bdrive/QU00000001.QUE", kQueue);
    drive.Write("bdrive/QU00000002.QUE", kQueue);
    // Both replaces are refused, yet the second file is still tried, and both count as files and
    // as file errors. The originals keep their old bytes because the new content never takes their
    // place.
    platform.FailReplaces();
    kov::ProcessBDriveQueJob(context);
    // Gives the three lines expected for one failed file; with the start and complete lines, two
    // files make eight in all.
    const auto failed = [](const std::string& name) {
        return std::vector<std::string>{"Processing File " + name + " ",
                                        "ERROR Access to c:\\bdrive\\" + name + " was denied.",
                                        "ERROR Encryption Failed on File: " + name + " in c:\\bdrive\\" + name};
    };
    std::vector<std::string> expected{"BDrive QUE File Processing Start: "};
    for (const char* name : {"QU00000001.QUE", "QU00000002.QUE"})
        for (const std::string& line : failed(name)) expected.push_back(line);
    expected.push_back("BDrive QUE Processing Complete: Files: 2");
    EXPECT_EQ(LogLines(), expected);
    EXPECT_EQ(counters.files, 2);
    EXPECT_EQ(counters.fileErrors, 2);
    EXPECT_EQ(counters.errors.size(), 2u);
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("bdrive/QU00000001.QUE"), kQueue));
}

// A full disk would fail every file after it: it ends the job, without its
// complete line or count, and goes up to end the run.
TEST_F(PlainFolderJobsTest, AFullDiskEndsTheJobWithoutItsCompleteLineOrCount) {
    drive.Write("bdrive/QU00000001.QUE", kQueue);
    drive.Write("bdrive/QU00000002.QUE", kQueue);
    // The name with the tilde is the work copy, so the write fails before the queue file itself is
    // touched.
    platform.FailWritesAfter("~QU00000001.QUE", 0);
    // Unlike the refused replaces above, which the job handles file by file, this error must leave
    // the job. The log therefore stops at the first file, and QU00000002.QUE is never begun.
    EXPECT_THROW(kov::ProcessBDriveQueJob(context), kov::FileError);
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"BDrive QUE File Processing Start: ", "Processing File QU00000001.QUE "}));
    EXPECT_EQ(counters.files, 0);
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("bdrive/QU00000001.QUE"), kQueue));
}

}  // namespace
