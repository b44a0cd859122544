/*
 * Tests kov::ActivityLog on a temporary drive, through a platform whose clock and faults each test
 * can set. The fixture makes the folder pos and fixes the time, so the stamp of an entry is known
 * beforehand. The tests compare the whole log file, and what goes to standard error when the log
 * cannot be opened or written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "log/ActivityLog.h"
#include "tests/support/FaultyPlatform.h"
#include "tests/support/TempDrive.h"

namespace {

class ActivityLogTest : public ::testing::Test {
protected:
    ActivityLogTest() {
        drive.MakeFolder("pos");
        platform.SetNow(kov::LocalTime{2026, 12, 15, 9, 30, 5, 1797327005});
    }
    // A missing log reads as empty, so a test can compare without asking first.
    std::string Log() const { return drive.Exists("pos/KOV_PCI.LOG") ? drive.Read("pos/KOV_PCI.LOG") : ""; }

    // The order matters: platform is built from drive and log from platform, and they are
    // destroyed in reverse.
    kovtest::TempDrive drive;
    kovtest::FaultyPlatform platform{drive.Platform()};
    kov::ActivityLog log{platform};
};

TEST_F(ActivityLogTest, StampsEachEntryWithTheLocalTime) {
    platform.SetNow(kov::LocalTime{2009, 10, 30, 23, 59, 59, 0});
    EXPECT_TRUE(log.Append("two\r\nlines\r\n"));
    // Fields of one digit show the padding with zeros: 2010, 1, 2 becomes 20100102.
    platform.SetNow(kov::LocalTime{2010, 1, 2, 3, 4, 5, 0});
    log.Append("================================================================\r\n");
    EXPECT_EQ(Log(),
              "20091030 23:59:59 two\r\nlines\r\n"
              "20100102 03:04:05 ================================================================\r\n");
}

TEST_F(ActivityLogTest, ExtendsAnExistingLogWithoutShorteningIt) {
    drive.Write("pos/KOV_PCI.LOG", "earlier run\r\n");
    log.Append("x\r\n");
    EXPECT_EQ(Log(), "earlier run\r\n20261215 09:30:05 x\r\n");
}

TEST_F(ActivityLogTest, LosesTheEntryAndSaysSoOnceWhenTheLogCannotBeOpened) {
    drive.Write("pos/KOV_PCI.LOG", "held\r\n");
    {
        // Held only within this block, so that Log() can read the file again after it.
        kovtest::FileLock lock(drive.Host("pos/KOV_PCI.LOG"));
        EXPECT_FALSE(log.Append("lost\r\n"));
    }
    EXPECT_EQ(Log(), "held\r\n");
    // A second cause of failure: the folder is gone, and Append must not make it again.
    std::filesystem::remove_all(drive.Host("pos"));
    EXPECT_FALSE(log.Append("lost\r\n"));
    EXPECT_FALSE(drive.Exists("pos"));
    EXPECT_EQ(log.LostEntries(), 2);
    // Both entries are counted, but only the first failure is told, with its own cause.
    EXPECT_EQ(platform.ErrorOutput(),
              "kov_pci_util: the activity log c:\\pos\\KOV_PCI.LOG cannot be opened (held by another program); its "
              "entries are lost.\n");
}

TEST_F(ActivityLogTest, ReportsAFailedWriteOnStandardError) {
    // With 0 the first write already fails, although the log can be opened.
    platform.FailWritesAfter("KOV_PCI.LOG", 0);
    EXPECT_FALSE(log.Append("entry\r\n"));
    EXPECT_NE(platform.ErrorOutput().find("c:\\pos\\KOV_PCI.LOG"), std::string::npos);
    EXPECT_NE(platform.ErrorOutput().find("Disk full"), std::string::npos);
}

}  // namespace
