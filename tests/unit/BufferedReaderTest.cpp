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

TEST(BufferedReader, ReadsWholeRecordsInOrderAfterALine) {
    kovtest::TempDrive drive;
    std::string bytes = "head\r\n";
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>('a' + i % 26);
    drive.Write("r.bin", bytes);
    auto file = drive.Platform().OpenRead("c:\\r.bin");
    kov::BufferedReader reader(*file, 7);
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "head");
    std::string records;
    char record[128];
    for (std::size_t got; (got = reader.Read(record, sizeof record)) > 0;) records.append(record, got);
    EXPECT_EQ(records, bytes.substr(6));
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
