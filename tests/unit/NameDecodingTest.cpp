/*
 * Checks how file names given as raw bytes become UTF-8 text, and how they are written in percent
 * form. The decoding cases share one parameterized test, each giving the bytes, the coding to
 * assume and the exact text expected.
 */
#include <gtest/gtest.h>

#include "util/NameDecoding.h"

namespace {

using kov::NameCoding;

struct DecodingCase {
    const char* name;
    std::string bytes;
    NameCoding coding;
    std::string text;
};

class NameDecodingTest : public ::testing::TestWithParam<DecodingCase> {};

TEST_P(NameDecodingTest, ReadsTheBytesAsUtf8Text) {
    EXPECT_EQ(kov::NameAsUtf8(GetParam().bytes, GetParam().coding), GetParam().text);
}

// Bytes that are valid UTF-8 throughout stay as they are; otherwise each byte is read as
// windows-1252, so a lone E9 becomes C3 A9.
constexpr NameCoding kDrive = NameCoding::Utf8OrAnsi;
constexpr NameCoding kDos = NameCoding::DosCodePage;

// OverlongSlash, Surrogate and AboveTheLastCodePoint are shaped like UTF-8 but break its rules: C0
// AF is a slash in two bytes, ED A0 80 would be D800, and F4 90 80 80 would be 110000, one past
// the end. Each must fall back to windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Names, NameDecodingTest,
    ::testing::Values(
        DecodingCase{"AsciiAsItIs", "c:\\pos\\QU1.QUE", kDrive, "c:\\pos\\QU1.QUE"},
        DecodingCase{"ValidUtf8AsItIs", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xb3", kDrive,
                     "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xb3"},
        DecodingCase{"Latin1Letter", "Caf\xe9", kDrive, "Caf\xc3\xa9"},
        DecodingCase{"Windows1252Signs", "\x80\x8a\x99\x9f", kDrive, "\xe2\x82\xac\xc5\xa0\xe2\x84\xa2\xc5\xb8"},
        DecodingCase{"UnassignedAsItsControlCharacter", "\x81\x9d", kDrive, "\xc2\x81\xc2\x9d"},
        // One byte that is no UTF-8 makes the whole name windows-1252.
        DecodingCase{"MixedReadWhole", "\xc3\xa9\xe9", kDrive, "\xc3\x83\xc2\xa9\xc3\xa9"},
        DecodingCase{"StrayContinuationByte", "\xa9x", kDrive, "\xc2\xa9x"},
        DecodingCase{"OverlongSlash", "\xc0\xaf", kDrive, "\xc3\x80\xc2\xaf"},
        DecodingCase{"Surrogate", "\xed\xa0\x80", kDrive, "\xc3\xad\xc2\xa0\xe2\x82\xac"},
        DecodingCase{"AboveTheLastCodePoint", "\xf4\x90\x80\x80", kDrive,
                     "\xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac"},
        DecodingCase{"SequenceCutShort", "a\xc3", kDrive, "a\xc3\x83"},
        DecodingCase{"DosLetter", "caf\x82.txt", kDos, "caf\xc3\xa9.txt"},
        DecodingCase{"DosBoxAndNoBreakSpace", "\xb0\xc9\xff", kDos, "\xe2\x96\x91\xe2\x95\x94\xc2\xa0"},
        // A DOS name is never taken for UTF-8, even where its bytes would pass.
        DecodingCase{"DosBytesThatPassAsUtf8", "\xc3\xa9", kDos, "\xe2\x94\x9c\xe2\x8c\x90"}),
    [](const ::testing::TestParamInfo<DecodingCase>& info) { return std::string(info.param.name); });

// The percent sign is escaped as well, 100% giving 100%25, so a %E9 in the result can only mean a
// byte.
TEST(PercentEscapedTest, KeepsPrintableAsciiAndTellsEveryOtherByte) {
    EXPECT_EQ(kov::PercentEscaped("c:\\pos\\Caf\xe9 100%\n\x7f"), "c:\\pos\\Caf%E9 100%25%0A%7F");
}

}  // namespace
