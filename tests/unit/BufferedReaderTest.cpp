#include <gtest/gtest.h>

#include "platform/BufferedReader.h"
#include "platform/BufferedWriter.h"
#include "tests/support/SameBytes.h"
#include "tests/support/TempDrive.h"

namespace {

std::vector<std::string> LinesOf(const std::string& content, std::size_t bufferSize = 4) {
    kovtest::TempDrive drive;
    drive.Write("t.txt", content);
    auto file = drive.Platform().OpenRead("c:\\t.txt").file;
    kov::BufferedReader reader(*file, bufferSize);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line)) lines.push_back(line);
    return lines;
}

using Lines = std::vector<std::string>;

// The lines one to a row, for a comparison that shows where they differ.
std::string Joined(const Lines& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    return joined;
}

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
    auto file = drive.Platform().OpenRead("c:\\r.bin").file;
    kov::BufferedReader reader(*file, 7);
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "head");
    std::string records;
    char record[128];
    for (std::size_t got; (got = reader.Read(record, sizeof record)) > 0;) records.append(record, got);
    EXPECT_EQ(records, bytes.substr(6));
}

// Lines of every length up to a few hundred bytes, read through buffers far
// smaller than they are and of sizes prime to the lines, so that the ends of
// the buffer fall everywhere in a line: in its first byte, in its middle,
// between its CR and its LF.
TEST(BufferedReader, KeepsLinesWholeWhereverTheBufferEnds) {
    Lines lines;
    std::string content;
    for (int i = 0; content.size() < 40 * 1024; ++i) {
        lines.push_back(std::string(static_cast<std::size_t>(i * 37 % 300), static_cast<char>('a' + i % 26)));
        content += lines.back() + (i % 3 == 0 ? "\n" : "\r\n");
    }
    for (std::size_t bufferSize : {1u, 2u, 3u, 7u, 64u, 257u, 4096u}) {
        SCOPED_TRACE("a buffer of " + std::to_string(bufferSize) + " bytes");
        EXPECT_TRUE(kovtest::SameBytes(Joined(LinesOf(content, bufferSize)), Joined(lines)));
    }
}

TEST(BufferedWriter, WritesPiecesOfEverySizeInOrder) {
    kovtest::TempDrive drive;
    auto file = drive.Platform().CreateWrite("c:\\w.bin").file;
    kov::BufferedWriter writer(*file);
    std::string expected;
    for (std::size_t size : {1u, 70000u, 3u, 200000u, 65536u, 131072u, 5u, 900000u, 2u}) {
        const std::string piece(size, static_cast<char>('a' + expected.size() % 26));
        writer.Write(piece.data(), piece.size());
        expected += piece;
    }
    writer.Finish();
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("w.bin"), expected));
}

TEST(BufferedWriter, EndsEveryLineWithCrLf) {
    kovtest::TempDrive drive;
    auto file = drive.Platform().CreateWrite("c:\\w.txt").file;
    kov::BufferedWriter writer(*file, 4);
    writer.WriteLine("first");
    writer.WriteLine("");
    writer.Write("raw", 3);
    writer.Finish();
    EXPECT_EQ(drive.Read("w.txt"), "first\r\n\r\nraw");
}

}  // namespace
