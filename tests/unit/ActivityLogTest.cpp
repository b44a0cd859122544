#include <filesystem>

#include "tests/support/DialogFixture.h"

namespace {

class ActivityLogTest : public kovtest::DialogFixture {};

TEST_F(ActivityLogTest, StampsEachEntryWithTheLocalTime) {
    platform.SetNow(kov::LocalTime{2009, 10, 30, 23, 59, 59, 0});
    EXPECT_TRUE(dialog->AppendLog(kov::kActivityLog, "two\r\nlines\r\n"));
    platform.SetNow(kov::LocalTime{2010, 1, 2, 3, 4, 5, 0});
    dialog->AppendLog(kov::kActivityLog, "================================================================\r\n");
    EXPECT_EQ(Log(),
              "20091030 23:59:59 two\r\nlines\r\n"
              "20100102 03:04:05 ================================================================\r\n");
}

TEST_F(ActivityLogTest, ExtendsAnExistingLogWithoutShorteningIt) {
    drive.Write("pos/KOV_PCI.LOG", "earlier run\r\n");
    dialog->AppendLog(kov::kActivityLog, "x\r\n");
    EXPECT_EQ(Log(), "earlier run\r\n20261215 09:30:05 x\r\n");
}

TEST_F(ActivityLogTest, LosesTheEntryQuietlyWhenTheLogCannotBeOpened) {
    drive.Write("pos/KOV_PCI.LOG", "held\r\n");
    {
        kovtest::FileLock lock(drive.Host("pos/KOV_PCI.LOG"));
        EXPECT_FALSE(dialog->AppendLog(kov::kActivityLog, "lost\r\n"));
    }
    EXPECT_EQ(Log(), "held\r\n");
    std::filesystem::remove_all(drive.Host("pos"));
    EXPECT_FALSE(dialog->AppendLog(kov::kActivityLog, "lost\r\n"));
    EXPECT_FALSE(drive.Exists("pos"));
    EXPECT_EQ(platform.ErrorOutput(), "");
}

TEST_F(ActivityLogTest, ReportsAFailedWriteOnStandardError) {
    platform.FailWritesAfter("KOV_PCI.LOG", 0);
    EXPECT_FALSE(dialog->AppendLog(kov::kActivityLog, "entry\r\n"));
    EXPECT_NE(platform.ErrorOutput().find("c:\\pos\\KOV_PCI.LOG"), std::string::npos);
    EXPECT_NE(platform.ErrorOutput().find("Disk full"), std::string::npos);
}

}  // namespace
