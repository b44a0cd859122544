#include <gtest/gtest.h>

#include "util/BufferedReader.h"
#include "util/BufferedWriter.h"
#include "tests/support/TempDrive.h"

namespace {

std::vector<std::string> LinesOf(const std::string& content, std::size_t bufferSize = 4) {
    kovtest::TempDrive drive;
    drive.Write("t.txt", content);
    auto file = drive.Platform().OpenRead("c:\\t.txt");
    kov::BufferedReader reader(*file, bufferSize);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line)) lines.push_back(line);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(BufferedReader, SplitsTextLines) {
    struct Case {
        std::string content;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r\n", {"a\rb"}},
        {"\n\n", {"", ""}},
        {"a\r\nb\x1A" "c\r\nd\r\n", {"a", "b"}},
        {"a\r\n\x1A" "after", {"a"}},
        {std::string("n\0ul\r\n", 6), {std::string("n\0ul", 4)}},
        {"long line spanning buffers\r\nx", {"long line spanning buffers", "x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(LinesOf(c.content), c.lines) << c.content;
}

TEST(BufferedReader, ReadsRecordsAcrossBufferEnds) {
    kovtest::TempDrive drive;
    drive.Write("r.bin", std::string(300, 'r'));
    auto file = drive.Platform().OpenRead("c:\\r.bin");
    kov::BufferedReader reader(*file, 7);
    char record[128];
    EXPECT_EQ(reader.Read(record, 128), 128u);
    EXPECT_EQ(reader.Read(record, 128), 128u);
    EXPECT_EQ(reader.Read(record, 128), 44u);
    EXPECT_EQ(reader.Read(record, 128), 0u);
}

TEST(BufferedWriter, EndsEveryLineWithCrLf) {
    kovtest::TempDrive drive;
    auto file = drive.Platform().CreateWrite("c:\\w.txt");
    kov::BufferedWriter writer(*file, 4);
    writer.WriteLine("first");
    writer.WriteLine("");
    writer.Write("raw", 3);
    writer.Finish();
    EXPECT_EQ(drive.Read("w.txt"), "first\r\n\r\nraw");
}

}  // namespace
