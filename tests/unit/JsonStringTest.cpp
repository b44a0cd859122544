#include <gtest/gtest.h>

#include "util/JsonString.h"

namespace {

struct JsonCase {
    const char* name;
    std::string text;
    std::string json;
};

class JsonStringTest : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonStringTest, IsAlwaysValidJsonAndKeepsValidUtf8) { EXPECT_EQ(kov::JsonString(GetParam().text), GetParam().json); }

INSTANTIATE_TEST_SUITE_P(
    Names, JsonStringTest,
    ::testing::Values(
        JsonCase{"PlainAscii", "c:\\bdrive\\QU1.QUE", "\"c:\\\\bdrive\\\\QU1.QUE\""},
        JsonCase{"QuoteAndControlBytes", "a\"b\n\x1b", "\"a\\\"b\\u000a\\u001b\""},
        JsonCase{"ValidUtf8Kept", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xb3", "\"Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xb3\""},
        JsonCase{"Latin1ByteEscaped", "Caf\xe9.QUE", "\"Caf\\u00e9.QUE\""},
        JsonCase{"StrayContinuationByte", "\x80x", "\"\\u0080x\""},
        JsonCase{"OverlongSlash", "\xc0\xaf", "\"\\u00c0\\u00af\""},
        JsonCase{"OverlongThreeBytes", "\xe0\x80\xaf", "\"\\u00e0\\u0080\\u00af\""},
        JsonCase{"Surrogate", "\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},
        JsonCase{"AboveTheLastCodePoint", "\xf4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},
        JsonCase{"SequenceCutShortAtTheEnd", "a\xe2\x82", "\"a\\u00e2\\u0082\""},
        JsonCase{"SequenceCutShortByAnAsciiByte", "\xe2\x82z", "\"\\u00e2\\u0082z\""}),
    [](const ::testing::TestParamInfo<JsonCase>& info) { return std::string(info.param.name); });

}  // namespace
