#include <gtest/gtest.h>

#include "run/RunLock.h"
#include "tests/support/QueueRecords.h"
#include "tests/support/RunProgram.h"
#include "tests/support/RunSummaryLine.h"
#include "tests/support/TempDrive.h"

namespace {

// A second run while one is at work on the drive (a manual run during the
// nightly one) says so, ends with its own status and touches nothing.
class RunLockTest : public ::testing::Test {
protected:
    // What the first run is at work on, written once it holds the drive.
    void WriteTheFirstRunsFiles() const {
        drive.Write("bdrive/QU00000001.QUE", queue);
        drive.Write("PCITEMP/order1.que", "the first run's");
        drive.Write("bdrive/~QU00000002.QUE", "the first run's work copy");
        drive.MakeFolder("pos");
    }

    void RunSecondAndExpectItTouchedNothing() const {
        const auto result = kovtest::RunProgram(KOV_PCI_UTIL_BINARY, {"-AUTORUN"},
                                                {{"KOV_PCI_SETTINGS", settings}, {"DISPLAY", ""}});

        EXPECT_EQ(result.exitStatus, 4);
        EXPECT_EQ(kovtest::BeforeRunSummary(result.err),
                  "kov_pci_util: another run is in progress on this drive (c:\\KOV_PCI.LCK is held); this run does "
                  "nothing.\n");
        EXPECT_EQ(drive.Read("bdrive/QU00000001.QUE"), queue);
        EXPECT_EQ(drive.Read("PCITEMP/order1.que"), "the first run's");
        EXPECT_EQ(drive.Read("bdrive/~QU00000002.QUE"), "the first run's work copy");
        const std::string line = "ERROR Another Run Is in Progress, This Run Did Nothing: c:\\KOV_PCI.LCK\r\n";
        const std::string log = drive.Read("pos/KOV_PCI.LOG");
        ASSERT_EQ(log.size(), 18 + line.size());
        EXPECT_EQ(log.substr(18), line);
    }

    kovtest::TempDrive drive = kovtest::TempDrive::ProgramDriveC();
    kovtest::TempDrive config;
    const std::string settings = kovtest::WriteSettingsFile(config.Root(), drive.Root());
    const std::string queue = kovtest::CardRecord("4111111111111111");
};

TEST_F(RunLockTest, ASecondRunSaysSoEndsWithStatusFourAndTouchesNothing) {
    WriteTheFirstRunsFiles();
    drive.Write("KOV_PCI.LCK", "");
    const kovtest::FileLock firstRun(drive.Host("KOV_PCI.LCK"));

    RunSecondAndExpectItTouchedNothing();
}

// Anyone who may write the drive's root may remove the lock file's name
// while a run holds it; the run still keeps the drive to itself.
TEST_F(RunLockTest, ASecondRunIsRefusedWhenTheLocksNameWasRemoved) {
    const kov::RunLock firstRun(drive.Platform(), config.Root() + "/state");
    ASSERT_TRUE(firstRun.IsHeld());
    WriteTheFirstRunsFiles();
    kovtest::RemoveHeldLocksName(drive.Host("KOV_PCI.LCK"));

    RunSecondAndExpectItTouchedNothing();
}

}  // namespace
