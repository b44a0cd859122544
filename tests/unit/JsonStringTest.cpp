/*
 * Checks that kov::JsonString quotes and escapes any name into valid JSON, including names that
 * are not valid UTF-8.
 */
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
        JsonCase{"NotUtf8ReadAsWindows1252", "Caf\xe9 \x80", "\"Caf\xc3\xa9 \xe2\x82\xac\""}),
    [](const ::testing::TestParamInfo<JsonCase>& info) { return std::string(info.param.name); });

}  // namespace
