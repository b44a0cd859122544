#include <gtest/gtest.h>

#include <utility>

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
    for (kov::LinePiece piece; reader.ReadLinePiece(piece);) {
        line += piece.text;
        if (piece.last) lines.push_back(std::exchange(line, {}));
    }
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
    kov::LinePiece line;
    ASSERT_TRUE(reader.ReadLinePiece(line));
    EXPECT_EQ(line.text, "head");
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

// A line longer than the buffer comes in pieces, the first as long as the
// buffer (but for a CR that may belong to the line end), each where it lies
// in the file; read again from its first piece's offset, a line is the same.
TEST(BufferedReader, GivesALongLineInPiecesFromWhereItLies) {
    constexpr std::size_t kBuffer = 16;
    struct Case {
        std::string line;
        std::string end;
        std::size_t firstPiece;
    };
    const std::string sixteen = "0123456789abcdef";
    const std::vector<Case> cases = {
        {sixteen.substr(0, 15), "\r\n", 15},
        {sixteen, "\r\n", 16},
        {sixteen + "g", "\n", 16},
        {sixteen + sixteen + sixteen + "tail", "\r\n", 16},
        {sixteen.substr(0, 15) + "\r" + sixteen, "\r\n", 15},
        {sixteen + "x\x1A", "", 16},
        {"", "\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string before = "before\r\n";
        const std::string content = before + c.line + c.end + "after\r\n";
        kovtest::TempDrive drive;
        drive.Write("t.txt", content);
        auto file = drive.Platform().OpenRead("c:\\t.txt").file;
        kov::BufferedReader reader(*file, kBuffer);
        kov::LinePiece piece;
        ASSERT_TRUE(reader.ReadLinePiece(piece));
        ASSERT_TRUE(reader.ReadLinePiece(piece));
        ASSERT_TRUE(piece.first);
        EXPECT_EQ(piece.text.size(), c.firstPiece);
        const std::int64_t lineStart = piece.offset;
        EXPECT_EQ(lineStart, static_cast<std::int64_t>(before.size()));
        for (int pass = 0; pass < 2; ++pass) {
            std::string line;
            for (bool more = true; more; more = !piece.last && reader.ReadLinePiece(piece)) {
                EXPECT_EQ(content.substr(static_cast<std::size_t>(piece.offset), piece.text.size()), piece.text);
                line += piece.text;
            }
            const std::string expected = c.line.substr(0, c.line.find('\x1A'));
            EXPECT_EQ(line, expected);
            reader.Seek(lineStart);
            ASSERT_TRUE(reader.ReadLinePiece(piece));
        }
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
    writer.Write("first", 5);
    writer.EndLine();
    writer.EndLine();
    writer.Write("raw", 3);
    writer.Finish();
    EXPECT_EQ(drive.Read("w.txt"), "first\r\n\r\nraw");
}

}  // namespace
