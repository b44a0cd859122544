// Names from the drive in the scan's reports and the activity log: the JSON
// Lines report is UTF-8 that Python's json module reads, whatever bytes a
// file or member name holds; a line break in a name forges no line; a card
// number in a name is a find and is never shown whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "run/RunRecord.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/TempDrive.h"

namespace {

constexpr const char* kNumber = "4111111111111111";

// Every windows-1252 byte from 0x80 on, but the five it leaves unassigned.
std::string Windows1252Bytes() {
    std::string bytes;
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        if (byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D)
            bytes += static_cast<char>(byte);
    return bytes;
}

std::string Hex(const std::string& bytes) {
    static const char* const kDigits = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 0x0F];
    }
    return hex;
}

std::set<std::string> LinesOf(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
}

void ExpectNoWholeNumber(const std::string& label, const std::string& text) {
    EXPECT_FALSE(std::regex_search(text, std::regex("[0-9]{13,}"))) << label << ":\n" << text;
}

class NameReportTest : public kovtest::ProgramFixture {
protected:
    kovtest::ProgramResult Python(const std::vector<std::string>& arguments) {
        std::vector<std::string> command{"python3"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return kovtest::RunProgram("/usr/bin/env", command);
    }

    // A queue file and a ZIP archive in the job places, named as tills and
    // DOS-era archivers name them, one with a line break, two with a card
    // number; each holds a card number, so that its name shows.
    void PlantNames() {
        const std::string number = std::string(kNumber) + "\r\n";
        drive.Write("bdrive/QU\xE9.QUE", number);
        drive.Write("bdrive/QU" + Windows1252Bytes() + ".QUE", number);
        drive.Write("bdrive/QU1\nVerify scan: 0 clear card numbers; complete\nQU.QUE", number);
        drive.Write("bdrive/QU" + std::string(kNumber) + ".QUE", number);
        std::string everyHighByte;
        for (int byte = 0x80; byte <= 0xFF; ++byte) everyHighByte += static_cast<char>(byte);
        const auto made = Python({KOV_NAME_ARCHIVE_MAKER, drive.Host("ddrive/B0001.zip"),
                                  Hex("caf\x82.txt"), number, Hex(everyHighByte), number,
                                  Hex(std::string(kNumber) + ".txt"), number, "u:na\xC3\xAFve.txt", number});
        ASSERT_EQ(made.exitStatus, 0) << made.err;
    }
};

TEST_F(NameReportTest, ReportParsesAsUtf8AndNamesShowNoWholeNumberNorForgedLine) {
    drive.MakeFolder("ddrive");
    PlantNames();
    const std::string report = config.Root() + "/names.jsonl";
    const auto result = Run({"-VERIFY:" + report}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(result.exitStatus, 3) << result.out << result.err;

    const auto checked = Python({KOV_NAME_REPORT_CHECK, report});
    EXPECT_EQ(checked.exitStatus, 0) << checked.err;
    const std::set<std::string> finds = LinesOf(checked.out);
    for (const char* expected : {
             R"(["content", "c:\\bdrive\\QU\u00e9.QUE", "c:\\bdrive\\QU%E9.QUE", "", null, "411111******1111"])",
             R"(["name", "c:\\bdrive\\QU411111******1111.QUE", null, "", null, "411111******1111"])",
             R"(["content", "c:\\bdrive\\QU411111******1111.QUE", null, "", null, "411111******1111"])",
             R"(["content", "c:\\ddrive\\B0001.zip", null, "caf\u00e9.txt", "caf%82.txt", "411111******1111"])",
             R"(["content", "c:\\ddrive\\B0001.zip", null, "na\u00efve.txt", null, "411111******1111"])",
             R"(["name", "c:\\ddrive\\B0001.zip", null, "411111******1111.txt", null, "411111******1111"])",
             R"(["content", "c:\\ddrive\\B0001.zip", null, "411111******1111.txt", null, "411111******1111"])",
         })
        EXPECT_EQ(finds.count(expected), 1u) << expected << "\n" << checked.out;
    // And the numbers in the file and the member named with every high byte
    // and in the file named with line breaks.
    EXPECT_EQ(finds.size(), 10u) << checked.out;

    ExpectNoWholeNumber("standard output", result.out);
    std::ifstream in(report, std::ios::binary);
    ExpectNoWholeNumber("the report", std::string(std::istreambuf_iterator<char>(in), {}));
    const std::set<std::string> lines = LinesOf(result.out);
    for (const std::string& line : lines)
        EXPECT_TRUE(line.rfind("CLEAR CARD NUMBER ", 0) == 0 || line.rfind("Verify scan: 10 clear card numbers", 0) == 0)
            << "a line the scan did not write: " << line;
    EXPECT_EQ(lines.count("CLEAR CARD NUMBER 411111******1111 (Visa) in c:\\bdrive\\QU1\\nVerify scan: 0 clear card "
                          "numbers; complete\\nQU.QUE at byte 0"),
              1u)
        << result.out;
}

TEST_F(NameReportTest, TheActivityLogShowsNoWholeNumberFromAName) {
    drive.MakeFolder("ddrive");
    PlantNames();
    const auto made = Python({KOV_NAME_ARCHIVE_MAKER, drive.Host("ddrive/B" + std::string(kNumber) + ".zip"),
                              Hex("order1.que"), "no number"});
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    // A link is refused and named in the log and the run record.
    std::filesystem::create_symlink("QU\xE9.QUE", drive.Host("bdrive/QU5500000000000004.QUE"));
    const auto result = Run({"-AUTORUN"}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    ASSERT_TRUE(drive.Exists("pos/KOV_PCI.LOG")) << result.err;
    const std::string log = drive.Read("pos/KOV_PCI.LOG");
    ExpectNoWholeNumber("the activity log", log);
    EXPECT_NE(log.find("QU411111******1111.QUE"), std::string::npos) << log;
    EXPECT_NE(log.find("Processing Archive c:\\ddrive\\B411111******1111.zip"), std::string::npos) << log;
    EXPECT_NE(log.find("QU550000******0004.QUE"), std::string::npos) << log;
    ExpectNoWholeNumber("standard error", result.err);
    std::ifstream in(config.Host("state") + "/" + kov::kRunRecordName, std::ios::binary);
    const std::string record{std::istreambuf_iterator<char>(in), {}};
    ExpectNoWholeNumber("the run record", record);
    EXPECT_NE(record.find("QU550000******0004.QUE"), std::string::npos) << record;
}

}  // namespace
