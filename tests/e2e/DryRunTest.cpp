// -DRYRUN with -AUTORUN on the sample drive: not one byte of the drive
// changes, the log lines it prints are those the real run then writes, every
// change the real run makes is told, and the scan after it predicts the scan
// after the real run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "app/CardCleanApp.h"
#include "tests/support/ChangeRefusingPlatform.h"
#include "tests/support/FaultyPlatform.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/QueueRecords.h"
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

    // Builds the sample drive (with its faults when asked), and beside it
    // what a real run cuts, deletes or refuses: a queue file with card
    // records after its end mark, stale work copies, files in the scratch
    // folder, a scratch folder another user renamed, a folder at the run
    // lock's name and one at a work copy's name.
    void BuildDrive(bool faults) {
        std::vector<std::string> arguments{KOV_SAMPLE_DRIVE_BUILDER};
        if (faults) arguments.push_back("--faults");
        arguments.push_back(drive.Root());
        const auto built = kovtest::RunProgram("/usr/bin/env", arguments);
        ASSERT_EQ(built.exitStatus, 0) << built.err;
        std::string endMark(128, '\0');
        endMark[0] = '\x1A';
        const std::string card = kovtest::CardRecord("4111111111111111");
        drive.Write("Report/ORDERX.QUE", card + endMark + card + card);
        drive.Write("bdrive/~QU00000001.QUE", "a work copy a killed run left");
        drive.Write("ddrive/~B0001.zip", "a work copy a killed run left");
        drive.Write("PCITEMP/cqedit.lst", "a member a killed run unpacked");
        drive.Write("PCITEMP/KOV_PCI.DIR", "the mark");
        drive.Write("PCITEMP.1/KOV_PCI.DIR", "the mark");
        drive.Write("PCITEMP.1/order1.que", "a member a killed run unpacked");
        drive.MakeFolder("KOV_PCI.LCK");
        drive.MakeFolder("bdrive/~QU00000002.QUE");
    }

    // Entries without their time stamps; the elapsed time differs from run
    // to run. The dry run's lines on what would change are no entries.
    static std::vector<std::string> Entries(const std::string& text) {
        std::vector<std::string> entries;
        std::istringstream in(text);
        const std::regex stamp("^\\d{8} \\d\\d:\\d\\d:\\d\\d ");
        const std::regex elapsed("Processing Time: \\d+ \\d\\d:\\d\\d:\\d\\d");
        // What is moved aside gets a random name.
        const std::regex aside("KOV_PCI\\.LCK\\.[0-9a-f]{8}");
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("Would ", 0) == 0) continue;
            EXPECT_TRUE(std::regex_search(line, stamp)) << line;
            line = std::regex_replace(std::regex_replace(line, stamp, ""), elapsed, "Processing Time: T");
            entries.push_back(std::regex_replace(line, aside, "KOV_PCI.LCK.*"));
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
// copies taken in the dry run as in the real one, and a work copy's name
// taken is refused in both.
TEST_F(DryRunTest, ChangesNothingAndPrintsTheLogLinesOfTheRealRun) {
    BuildDrive(true);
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
    EXPECT_NE(dry.out.find("\nWould remove 7 lines from c:\\pos\\deposits\\C091030.001\n"), std::string::npos);
    EXPECT_NE(dry.out.find("\nWould cut c:\\Report\\ORDERX.QUE from 512 to 256 bytes after its end mark\n"),
              std::string::npos);
    EXPECT_NE(dry.out.find("\nWould delete c:\\PCITEMP\\cqedit.lst\n"), std::string::npos);
}

// Every effect of the real run on the drive (a file cut, changed or
// deleted, a folder removed, an entry moved aside) is told by a line of the
// dry run that names it; the scan after the dry run finds what the scan
// after the real run finds, and says it is a prediction.
class DryRunOnEachDrive : public DryRunTest, public ::testing::WithParamInterface<bool> {
protected:
    // The dry run's lines on what the run would do, in lower case: names
    // on the drive are compared ignoring case.
    static std::vector<std::string> WouldLines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
            if (line.rfind("would ", 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    static bool Named(const std::vector<std::string>& lines, const std::string& start, const std::string& rest) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind(start, 0) == 0 && line.find(rest) != std::string::npos;
        });
    }

    // A drive path as the program writes it, in lower case.
    static std::string DrivePath(const std::string& relative) {
        std::string path = "c:\\" + relative;
        std::replace(path.begin(), path.end(), '/', '\\');
        std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
        return path;
    }

    // The report's records but the header and the time the scan ended,
    // which tell this scan from any other.
    static std::vector<std::string> ReportLines(const std::string& path) {
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            if (line.find("\"kind\":\"header\"") == std::string::npos)
                lines.push_back(std::regex_replace(line, std::regex(",\"ended\":\"[^\"]*\""), ""));
        return lines;
    }

    static std::string HeaderLine(const std::string& path) {
        std::string line;
        std::getline(std::ifstream(path), line);
        return line;
    }
};

TEST_P(DryRunOnEachDrive, ToldEveryEffectOfTheRealRunAndPredictedItsScan) {
    BuildDrive(GetParam());
    const auto before = Listing();
    const std::string predicted = config.Root() + "/predicted.jsonl";
    const std::string scanned = config.Root() + "/scanned.jsonl";

    const auto dry = RunWithoutDisplay({"-AUTORUN", "-DRYRUN", "-VERIFY:" + predicted});
    EXPECT_TRUE(Listing() == before) << "the dry run changed the drive";
    const auto real = RunWithoutDisplay({"-AUTORUN", "-VERIFY:" + scanned});
    EXPECT_EQ(dry.exitStatus, real.exitStatus) << dry.err << real.err;
    const auto after = Listing();

    const auto would = WouldLines(dry.out);
    for (const auto& [path, was] : before) {
        const std::string place = DrivePath(path);
        const auto now = after.find(path);
        if (now == after.end()) {
            EXPECT_TRUE(Named(would, "would delete " + place, "") ||
                        Named(would, "would remove the folder " + place, "") ||
                        Named(would, "would rename " + place + " to ", ""))
                << path << " is gone, untold";
        } else if (now->second != was) {
            EXPECT_TRUE(std::any_of(would.begin(), would.end(), [&](const std::string& line) {
                return line.ends_with(" " + place) || line.find(" " + place + ", member ") != std::string::npos ||
                       line.find(" " + place + " ") != std::string::npos;
            }))
                << path << " changed, untold";
            if (place.ends_with(".que") && now->second.size() < was.size()) {
                const auto size = [](const std::string& listed) { return listed.size() - listed.find(':') - 1; };
                EXPECT_TRUE(Named(would, "would cut " + place + " from " + std::to_string(size(was)) + " to " +
                                             std::to_string(size(now->second)) + " bytes after its end mark", ""))
                    << path << " cut, untold";
            }
        }
    }
    for (const auto& [path, is] : after) {
        if (before.count(path) || path == "pos/KOV_PCI.LOG" || path == "KOV_PCI.LCK") continue;
        EXPECT_TRUE(path.rfind("KOV_PCI.LCK.", 0) == 0 &&
                    Named(would, "would rename c:\\kov_pci.lck to c:\\kov_pci.lck.", ""))
            << path << " is new, untold";
    }

    EXPECT_NE(dry.out.find("PREDICTION: this scan reads the drive as the run would leave it"), std::string::npos);
    EXPECT_NE(HeaderLine(predicted).find("\"prediction\":true"), std::string::npos) << HeaderLine(predicted);
    EXPECT_NE(HeaderLine(scanned).find("\"prediction\":false"), std::string::npos) << HeaderLine(scanned);
    const auto predictedLines = ReportLines(predicted);
    EXPECT_EQ(predictedLines, ReportLines(scanned));
    EXPECT_GT(predictedLines.size(), 1u);
    // The faults drive holds members no scan can read.
    EXPECT_NE(dry.out.find(std::string("Verify Scan Ended, ") + (GetParam() ? "incomplete: " : "complete; ")),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(SampleAndFaultsDrives, DryRunOnEachDrive, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Faults" : "Sample"; });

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
    EXPECT_NE(quiet.Output().find("\nWould remove 7 lines from c:\\pos\\deposits\\C091030.001\n"), std::string::npos)
        << quiet.Output();
}

}  // namespace
