/*
 * Checks that card numbers inside a name keep their first six and last four digits, with the
 * digits between them starred. One table drives a parameterized test of kov::MaskedCardNumbers,
 * and a separate test shows kov::EscapedName applying the same masking along with its escapes.
 */
#include <gtest/gtest.h>

#include "log/EscapedName.h"
#include "util/CardNumberMask.h"

namespace {

struct MaskCase {
    const char* name;
    std::string text;
    std::string masked;
};

class CardNumberMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(CardNumberMaskTest, MasksEachNumberWhereItStands) {
    EXPECT_EQ(kov::MaskedCardNumbers(GetParam().text), GetParam().masked);
}

// Fifteen digits leave 15 - 10 = 5 stars and sixteen leave six. In the grouped row the blanks stay
// put, so the stars fall as "** ****".
INSTANTIATE_TEST_SUITE_P(
    Names, CardNumberMaskTest,
    ::testing::Values(
        MaskCase{"NoNumber", "c:\\bdrive\\QU00000001.QUE", "c:\\bdrive\\QU00000001.QUE"},
        MaskCase{"Whole", "c:\\pos\\4111111111111111.txt", "c:\\pos\\411111******1111.txt"},
        MaskCase{"NextToLetters", "QU5500000000000004.QUE", "QU550000******0004.QUE"},
        MaskCase{"Grouped", "card 4111 1111 1111 1111 copy", "card 4111 11** **** 1111 copy"},
        MaskCase{"Two", "378282246310005 and 6011111111111117", "378282*****0005 and 601111******1117"},
        MaskCase{"LuhnInvalidLeft", "4111111111111112.txt", "4111111111111112.txt"}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

// The one helper that shows a name in the log and on the screen.
TEST(EscapedNameTest, MasksCardNumbersAndEscapesControlBytes) {
    EXPECT_EQ(kov::EscapedName("QU4111111111111111\n\x1b.QUE"), "QU411111******1111\\n\\x1B.QUE");
}

}  // namespace
