// -VERIFY on the sample drive: every number the drive builder planted is
// found where it was planted, the run leaves only what the jobs cannot
// reach, and no output holds a whole card number.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <tuple>

#include "tests/support/ProgramFixture.h"
#include "tests/support/QueueRecords.h"
#include "tests/support/TempDrive.h"
#include "tests/support/Tmpfs.h"
#include "util/NameCompare.h"

namespace {

// Where a card number is, as the planting manifest and the report say.
using Place = std::tuple<std::string, std::string, long long, std::string>;  // file, member, offset, masked

std::string Field(const std::string& line, const std::string& name) {
    const std::regex pattern("\"" + name + "\": ?(\"((?:[^\"\\\\]|\\\\.)*)\"|(\\d+))");
    std::smatch match;
    if (!std::regex_search(line, match, pattern)) return "";
    std::string value = match[2].matched ? match[2].str() : match[3].str();
    return std::regex_replace(value, std::regex("\\\\\\\\"), "\\");
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::set<Place> Places(const std::vector<std::string>& lines, const std::string& kind = "") {
    std::set<Place> places;
    for (const std::string& line : lines) {
        if (!kind.empty() && Field(line, "kind") != kind) continue;
        places.insert({kov::Folded(Field(line, "file")), Field(line, "member"), std::stoll(Field(line, "offset")),
                       Field(line, "masked")});
    }
    return places;
}

void ExpectNoWholeNumber(const std::string& label, const std::string& text) {
    EXPECT_FALSE(std::regex_search(text, std::regex("[0-9]{13,}"))) << label << " holds a run of 13 or more digits";
}

class VerifyTest : public kovtest::ProgramFixture {
protected:
    void SetUp() override {
        manifest = config.Root() + "/planted.jsonl";
        const auto built = kovtest::RunProgram("/usr/bin/env", {KOV_SAMPLE_DRIVE_BUILDER, "--manifest", manifest,
                                                                drive.Root()});
        ASSERT_EQ(built.exitStatus, 0) << built.err;
        for (const Place& place : Places(Lines(manifest))) planted.insert(place);
        ASSERT_FALSE(planted.empty());
    }

    // Runs the program and checks that nothing it wrote shows a whole number.
    kovtest::ProgramResult RunChecked(const std::vector<std::string>& arguments) {
        const auto result = Run(arguments, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
        ExpectNoWholeNumber("standard output", result.out);
        ExpectNoWholeNumber("standard error", result.err);
        if (drive.Exists("pos/KOV_PCI.LOG")) ExpectNoWholeNumber("the activity log", drive.Read("pos/KOV_PCI.LOG"));
        return result;
    }

    std::set<Place> PlantedIn(const std::function<bool(const Place&)>& keep) const {
        std::set<Place> kept;
        for (const Place& place : planted)
            if (keep(place)) kept.insert(place);
        return kept;
    }

    std::string ReportPath(const std::string& name) const { return config.Root() + "/" + name; }

    std::string manifest;
    std::set<Place> planted;
};

// Files the sample drive holds where no job looks.
bool OutsideJobPlaces(const Place& place) {
    const std::string& file = std::get<0>(place);
    return file == "c:\\pos\\deposits\\deposit.txt" || file == "c:\\rundir\\order1.que" ||
           file == "c:\\report\\reorder.que";
}

TEST_F(VerifyTest, FindsEveryPlantedNumberBeforeTheRunAndOnlyWhatTheJobsCannotReachAfter) {
    const auto before = RunChecked({"-VERIFY:" + ReportPath("before.jsonl")});
    EXPECT_EQ(before.exitStatus, 3) << before.err;
    const auto report = Lines(ReportPath("before.jsonl"));
    for (const std::string& line : report) ExpectNoWholeNumber("the report", line);
    const auto expected = PlantedIn([](const Place& p) { return !OutsideJobPlaces(p); });
    EXPECT_EQ(Places(report, "find"), expected);
    EXPECT_EQ(Field(report.back(), "clear_numbers"), std::to_string(expected.size()));
    EXPECT_NE(before.out.find("Verify scan: " + std::to_string(expected.size()) + " clear card numbers"),
              std::string::npos);
    EXPECT_NE(drive.Read("pos/KOV_PCI.LOG").find("Verify Scan Ended, complete; Clear Card Numbers: " +
                                                  std::to_string(expected.size()) + " "),
              std::string::npos);

    ASSERT_EQ(RunChecked({"-AUTORUN"}).exitStatus, 0);

    const auto after = RunChecked({"-VERIFY:" + ReportPath("after.jsonl")});
    EXPECT_EQ(after.exitStatus, 0) << after.out;
    EXPECT_EQ(Places(Lines(ReportPath("after.jsonl")), "find"), std::set<Place>{});
    EXPECT_NE(after.out.find("Verify scan: 0 clear card numbers"), std::string::npos) << after.out;
}

TEST_F(VerifyTest, AfterTheAutomaticRunWhenAskedTogether) {
    const auto result = RunChecked({"-AUTORUN", "-VERIFY"});
    EXPECT_EQ(result.exitStatus, 0);
    const auto lines = kovtest::ActivityLogLines(drive);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2].substr(0, 9), "ToTal Arc");
    EXPECT_EQ(lines.back().rfind("Verify Scan Ended, complete; Clear Card Numbers: ", 0), 0u) << lines.back();
}

TEST_F(VerifyTest, EveryFixedDriveWithAllDrives) {
    const auto result = RunChecked({"-VERIFY:" + ReportPath("all.jsonl"), "-ALLDRIVES"});
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(Places(Lines(ReportPath("all.jsonl")), "find"), planted);
}

// What cannot be read is listed, with the reason, and the scan goes on.
TEST_F(VerifyTest, ListsWhatItCannotRead) {
    const auto built = kovtest::RunProgram("/usr/bin/env", {KOV_SAMPLE_DRIVE_BUILDER, "--faults", drive.Root()});
    ASSERT_EQ(built.exitStatus, 0) << built.err;
    kovtest::FileLock held(drive.Host("bdrive/QU00000003.QUE"));
    const auto result = RunChecked({"-VERIFY:" + ReportPath("faults.jsonl")});
    EXPECT_EQ(result.exitStatus, 3);
    for (const char* expected : {
             "NOT SCANNED c:\\bdrive\\QU00000003.QUE: cannot be opened for reading: held by another program",
             "ARCHIVE NOT OPENED c:\\ddrive\\B0003.zip: not a readable ZIP archive",
             "ARCHIVE NOT OPENED c:\\ddrive\\B0004.zip: not a readable ZIP archive",
             "NOT SCANNED c:\\ddrive\\B0005.zip, member order1.que: encrypted",
             "NOT SCANNED c:\\ddrive\\B0006.zip, member order1.que: damaged",
         })
        EXPECT_NE(result.out.find(expected), std::string::npos) << expected;
    int unreadable = 0;
    for (const std::string& line : Lines(ReportPath("faults.jsonl"))) unreadable += Field(line, "kind") == "unreadable";
    EXPECT_GE(unreadable, 5);
    // The members of the damaged archive that can be read are still scanned,
    // and so is a member that no job takes.
    EXPECT_NE(result.out.find("in c:\\ddrive\\B0006.zip, member charge1.que at byte"), std::string::npos);
    EXPECT_NE(result.out.find("in c:\\ddrive\\B0011.zip, member pos/order1.que at byte"), std::string::npos);
}

// A queue record stamped with a key letter over a card field still in the
// clear: the find says so, on the screen and in the report.
TEST_F(VerifyTest, NamesAKeyLetterOverAClearField) {
    drive.Write("bdrive/QU00000099.QUE", kovtest::CardRecord("   4222222222222", 'b') + "\x1a");
    const auto result = RunChecked({"-VERIFY:" + ReportPath("stamped.jsonl")});
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_NE(result.out.find("CLEAR CARD NUMBER 422222***2222 (Visa) in c:\\bdrive\\QU00000099.QUE at byte 48: "
                              "key letter present but field in the clear\n"),
              std::string::npos)
        << result.out;
    int noted = 0;
    for (const std::string& line : Lines(ReportPath("stamped.jsonl")))
        noted += Field(line, "file") == "c:\\bdrive\\QU00000099.QUE" &&
                 Field(line, "note") == "key letter present but field in the clear";
    EXPECT_EQ(noted, 1);
}

// A report that cannot be written, on a full file system or a full device,
// ends the scan with its own status, told on standard error and in the log,
// and is never blamed on the file being scanned.
TEST_F(VerifyTest, AReportThatCannotBeWrittenEndsTheScanAndSaysSo) {
    const kovtest::Tmpfs full("kov_full", "64k");
    if (!full.Mounted()) GTEST_SKIP() << "no tmpfs could be mounted here (needs root and mount rights)";
    // More finds in one file than the report keeps before it writes: the
    // write fails while that file is scanned.
    std::string listing;
    for (int i = 0; i < 2000; ++i) listing += "4111111111111111\r\n";
    drive.Write("PCITEMP/listing.txt", listing);
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool outputOnFullDevice;
        const char* failure;
    };
    const Case cases[] = {
        {"the report file on a full file system", {"-VERIFY:" + full.Root() + "/report.jsonl"}, false,
         "the report file cannot be written: "},
        {"standard output on a full device", {"-VERIFY"}, true, "standard output cannot be written: "},
        // Last, as it changes the drive.
        {"standard output on a full device after the automatic run", {"-AUTORUN", "-VERIFY"}, true,
         "standard output cannot be written: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(drive.Host("pos/KOV_PCI.LOG"));
        std::vector<std::string> arguments{"-c", "exec \"$0\" \"$@\"" + std::string(c.outputOnFullDevice ? " >/dev/full" : ""),
                                           KOV_PCI_UTIL_BINARY};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto result = kovtest::RunProgram("/bin/sh", arguments,
                                                {{"KOV_PCI_SETTINGS", settings}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
        EXPECT_EQ(result.exitStatus, 6) << result.err;
        EXPECT_NE(result.err.find("kov_pci_util: " + std::string(c.failure)), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("; the scan ended there."), std::string::npos) << result.err;
        const std::string log = drive.Exists("pos/KOV_PCI.LOG") ? drive.Read("pos/KOV_PCI.LOG") : "";
        EXPECT_NE(log.find("ERROR Verify Scan: " + std::string(c.failure)), std::string::npos) << log;
        EXPECT_NE(log.find("Verify Scan Ended, incomplete: the scan ended early"), std::string::npos) << log;
        for (const std::string& told : {result.out, result.err, log})
            EXPECT_EQ(told.find("listing.txt:"), std::string::npos) << "the scanned file is blamed: " << told;
    }
}

// The report file says which program made it, where, over what and when,
// and names each file as the jobs spell their folders.
TEST_F(VerifyTest, TheReportOpensWithItsHeaderAndSpellsEachJobFolderOneWay) {
    const std::string path = ReportPath("report.jsonl");
    const auto result = RunChecked({"-VERIFY:" + path});
    EXPECT_EQ(result.exitStatus, 3) << result.err;
    const auto checked = kovtest::RunProgram(
        "/usr/bin/env", {"python3", KOV_VERIFY_REPORT_CHECK, "header", path, drive.Root(), settings});
    EXPECT_EQ(checked.exitStatus, 0) << checked.err;

    bool reportArchiveFound = false;
    for (const std::string& line : Lines(path)) {
        const std::string file = Field(line, "file");
        if (!kov::StartsWithIgnoreCase(file, "c:\\ddrive\\")) continue;
        EXPECT_EQ(file.rfind("c:\\ddrive\\", 0), 0u) << file;
        reportArchiveFound |= kov::StartsWithIgnoreCase(file, "c:\\ddrive\\rept-");
    }
    EXPECT_TRUE(reportArchiveFound) << "no find in a report archive to show its spelling";
    EXPECT_EQ(result.out.find("C:\\ddrive"), std::string::npos) << result.out;
}

// The HTML report, with a name made to break a page, read by Python's
// parser and drawn by a real browser; the picture stays among the test
// artifacts for a person to look at.
TEST_F(VerifyTest, AnHtmlReportIsOnePlainPageABrowserDraws) {
    const std::string hostile = "<script>alert('x') & \"quoted\".txt";
    drive.MakeFolder("PCITEMP");
    drive.Write("PCITEMP/" + hostile, "card 4111 1111 1111 1111 left here\r\n");
    const std::string page = ReportPath("report.HTML");
    const auto result = RunChecked({"-VERIFY:" + page});
    EXPECT_EQ(result.exitStatus, 3) << result.err;
    std::ifstream in(page);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ExpectNoWholeNumber("the page", html);
    const auto parsed = kovtest::RunProgram("/usr/bin/env", {"python3", KOV_VERIFY_REPORT_CHECK, "html", page});
    EXPECT_EQ(parsed.exitStatus, 0) << parsed.err;
    EXPECT_NE(parsed.out.find("c:\\PCITEMP\\" + hostile), std::string::npos) << "the name is not shown as text";

    const std::string artifacts = KOV_TEST_ARTIFACTS;
    std::filesystem::create_directories(artifacts);
    const std::string picture = artifacts + "/verify-report.png";
    std::filesystem::remove(picture);
    const auto drawn = kovtest::RunProgram(
        "/usr/bin/env", {"timeout", "120", "chromium", "--headless", "--no-sandbox", "--disable-gpu",
                         "--screenshot=" + picture, "--window-size=1200,1600", "file://" + page},
        {{"HOME", config.Root()}});
    EXPECT_EQ(drawn.exitStatus, 0) << drawn.err;
    const auto image =
        kovtest::RunProgram("/usr/bin/env", {"python3", KOV_VERIFY_REPORT_CHECK, "png", picture, "1200", "1600"});
    EXPECT_EQ(image.exitStatus, 0) << image.err;
}

TEST_F(VerifyTest, RefusesAReportFileThatExists) {
    std::ofstream(ReportPath("taken.jsonl")) << "someone else's\n";
    const auto result = RunChecked({"-VERIFY:" + ReportPath("taken.jsonl")});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find("exists already"), std::string::npos) << result.err;
    EXPECT_EQ(Lines(ReportPath("taken.jsonl")), std::vector<std::string>{"someone else's"});
}

}  // namespace
