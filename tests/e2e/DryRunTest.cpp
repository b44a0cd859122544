// -DRYRUN with -AUTORUN on the sample drive: not one byte of the drive
// changes, and the log lines it prints are those the real run then writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "app/CardCleanApp.h"
#include "tests/support/ChangeRefusingPlatform.h"
#include "tests/support/FaultyPlatform.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/TempDrive.h"
#include "ui/Renderer.h"
#include "ui/headless/HeadlessRenderer.h"

namespace {

namespace fs = std::filesystem;

class DryRunTest : public kovtest::ProgramFixture {
protected:
    // Every folder and file of the drive, with each file's content and mode.
    std::map<std::string, std::string> Listing() const {
        std::map<std::string, std::string> listing;
        for (const auto& entry : fs::recursive_directory_iterator(drive.Root())) {
            const std::string relative = fs::relative(entry.path(), drive.Root()).string();
            const auto perms = static_cast<int>(entry.symlink_status().permissions());
            listing[relative] = std::to_string(perms) + (entry.is_regular_file() ? ":" + drive.Read(relative) : "/");
        }
        return listing;
    }

    // Entries without their time stamps; the elapsed time differs from run
    // to run. The dry run's lines on what would change are no entries.
    static std::vector<std::string> Entries(const std::string& text) {
        std::vector<std::string> entries;
        std::istringstream in(text);
        const std::regex stamp("^\\d{8} \\d\\d:\\d\\d:\\d\\d ");
        const std::regex elapsed("Processing Time: \\d+ \\d\\d:\\d\\d:\\d\\d");
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("Would change ", 0) == 0) continue;
            EXPECT_TRUE(std::regex_search(line, stamp)) << line;
            entries.push_back(std::regex_replace(std::regex_replace(line, stamp, ""), elapsed, "Processing Time: T"));
        }
        return entries;
    }

    kovtest::ProgramResult RunWithoutDisplay(const std::vector<std::string>& arguments) {
        const auto result = Run(arguments, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
        EXPECT_FALSE(std::regex_search(result.out + result.err, std::regex("[0-9]{13,}")))
            << "a run of 13 or more digits in the output";
        return result;
    }
};

// The drive with its faults too: an archive holding a name twice gets both
// copies taken in the dry run as in the real one.
TEST_F(DryRunTest, ChangesNothingAndPrintsTheLogLinesOfTheRealRun) {
    const auto built = kovtest::RunProgram("/usr/bin/env", {KOV_SAMPLE_DRIVE_BUILDER, "--faults", drive.Root()});
    ASSERT_EQ(built.exitStatus, 0) << built.err;
    const auto before = Listing();

    const auto dry = RunWithoutDisplay({"-AUTORUN", "-DRYRUN"});
    ASSERT_EQ(dry.exitStatus, 5) << dry.err;
    EXPECT_TRUE(Listing() == before) << "the dry run changed the drive";
    EXPECT_FALSE(drive.Exists("pos/KOV_PCI.LOG"));

    ASSERT_EQ(RunWithoutDisplay({"-AUTORUN"}).exitStatus, 5);
    EXPECT_FALSE(Listing() == before);
    const auto printed = Entries(dry.out);
    EXPECT_EQ(printed, Entries(drive.Read("pos/KOV_PCI.LOG")));
    EXPECT_GT(printed.size(), 20u);
    EXPECT_NE(dry.out.find("\nWould change 8 records in c:\\bdrive\\QU00000001.QUE\n"), std::string::npos);
    EXPECT_NE(dry.out.find("\nWould change 6 lines in C:\\ddrive\\rept-mo.zip, member cqedit.lst\n"),
              std::string::npos);
    EXPECT_NE(dry.out.find("\nWould change 7 lines in c:\\pos\\deposits\\C091030.001\n"), std::string::npos);
}

// With -VERIFY too, the scan after the dry run prints its summary line
// with the others and writes nothing either.
TEST_F(DryRunTest, WithVerifyWritesNothingEither) {
    const auto built = kovtest::RunProgram("/usr/bin/env", {KOV_SAMPLE_DRIVE_BUILDER, drive.Root()});
    ASSERT_EQ(built.exitStatus, 0) << built.err;
    const auto before = Listing();
    const auto dry = RunWithoutDisplay({"-AUTORUN", "-DRYRUN", "-VERIFY"});
    EXPECT_EQ(dry.exitStatus, 3);
    EXPECT_TRUE(Listing() == before) << "the dry run changed the drive";
    EXPECT_NE(dry.out.find("Verify Scan Complete: Clear Card Numbers: "), std::string::npos);
}

// The dry run in this process, over a platform that fails the test on any
// call that would change the drive reaching it, on a drive with what a real
// run deletes or rewrites: stale work copies, files in the scratch folder, a
// deposit batch with lines to strip.
TEST(DryRunInProcess, NoChangeReachesTheDrive) {
    kovtest::TempDrive drive;
    const auto built = kovtest::RunProgram("/usr/bin/env", {KOV_SAMPLE_DRIVE_BUILDER, "--faults", drive.Root()});
    ASSERT_EQ(built.exitStatus, 0) << built.err;
    drive.Write("bdrive/~QU00000001.QUE", "a work copy a killed run left");
    drive.Write("pos/deposits/~C091030.001", "a work copy a killed run left");
    drive.Write("PCITEMP/cqedit.lst", "a member a killed run unpacked");

    ui::SetApplicationTitle("KOV_PCI_UTIL");
    ui::HeadlessRenderer renderer;
    ui::SetRenderer(&renderer);
    kovtest::ChangeRefusingPlatform refusing(drive.Platform());
    kovtest::FaultyPlatform quiet(refusing);  // keeps the output, counts the pauses
    CCardCleanApp app;
    EXPECT_EQ(app.InitInstance({"-AUTORUN", "-DRYRUN"}, quiet, drive.Settings()), 5);
    ui::SetRenderer(nullptr);
    EXPECT_NE(quiet.Output().find("\nWould change 7 lines in c:\\pos\\deposits\\C091030.001\n"), std::string::npos)
        << quiet.Output();
}

}  // namespace
