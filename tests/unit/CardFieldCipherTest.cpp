/*
 * Checks a cipher that XORs a span of a field with the complement of a repeating key, by comparing
 * result bytes and by enciphering twice. Encipher takes the source, the length to return, the
 * span's first character counted from 1, and the span's length.
 */
#include <gtest/gtest.h>

#include "protect/CardFieldCipher.h"

namespace {

CCardFieldCipher WithKey(const std::string& key) {
    CCardFieldCipher cipher;
    cipher.m_strCurrentKey = key;
    return cipher;
}

TEST(CardFieldCipher, SixteenDigitFieldKeepsFirstAndLastFour) {
    const auto cipher = WithKey("12345");
    const std::string field = "4111111111111111";
    const std::string result = cipher.Encipher(field, 16, 5, 8);
    ASSERT_EQ(result.size(), 16u);
    EXPECT_EQ(result.substr(0, 4), "4111");
    EXPECT_EQ(result.substr(12), "1111");
    // Digits share the high half 3, so XOR with a complemented key digit leaves F there.
    for (int i = 4; i < 12; ++i) EXPECT_GE(static_cast<unsigned char>(result[i]), 0xF0) << i;
    // Characters 5 and 10 both meet key byte 0 ('1'); the clear digit is '1'.
    EXPECT_EQ(static_cast<unsigned char>(result[4]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(result[9]), 0xFF);
}

TEST(CardFieldCipher, EachByteIsXoredWithTheKeyComplement) {
    const auto cipher = WithKey("90817");
    const std::string clear = "0123456789";
    const std::string result = cipher.Encipher(clear, 10, 1, 10);
    for (std::size_t i = 0; i < clear.size(); ++i) {
        const unsigned d = static_cast<unsigned char>(clear[i]) - 0x30u;
        const unsigned k = static_cast<unsigned char>("90817"[i % 5]) - 0x30u;
        // The first byte is '0' under key '9': 0 ^ 9 is 9, 15 - 9 is 6, giving 0xF6.
        EXPECT_EQ(static_cast<unsigned char>(result[i]), 0xF0u + (15u - (d ^ k))) << i;
    }
}

TEST(CardFieldCipher, IsItsOwnInverse) {
    const auto cipher = WithKey("56789");
    const std::string field = "5500 0000 0000 0004";
    const std::string once = cipher.Encipher(field, 16, 5, 8);
    EXPECT_NE(once, field.substr(0, 16));
    EXPECT_EQ(cipher.Encipher(once, 16, 5, 8), field.substr(0, 16));
}

// Printable text has a clear top bit and a complemented key digit a set one, so the result has it
// set and cannot be zero.
TEST(CardFieldCipher, PrintableTextGetsTheTopBitAndNeverZero) {
    const auto cipher = WithKey("00000");
    std::string text;
    for (int i = 0; i < 60; ++i) text += static_cast<char>(0x20 + i);
    const std::string result = cipher.Encipher(text, 60, 1, 60);
    ASSERT_EQ(result.size(), 60u);
    for (char c : result) {
        EXPECT_GE(static_cast<unsigned char>(c), 0x80);
        EXPECT_NE(c, '\0');
    }
    const std::string space = WithKey("99999").Encipher(" ", 1, 1, 1);
    // 0x20 ^ ~0x39 is 0x20 ^ 0xC6, or 0xE6.
    EXPECT_EQ(static_cast<unsigned char>(space[0]), 0xE6);
    EXPECT_EQ(static_cast<unsigned char>(WithKey("00000").Encipher(" ", 1, 1, 1)[0]), 0xEF);
}

TEST(CardFieldCipher, EightBitInputCanGiveZeroAndKeepsItsLength) {
    const auto cipher = WithKey("12345");
    // The length is given because the literal holds a zero byte that would end it early.
    const std::string source("\xCE\x00\x41", 3);  // 0xCE is the complement of '1'
    const std::string result = cipher.Encipher(source, 3, 1, 3);
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0], '\0');
}

TEST(CardFieldCipher, NothingChangesForCountZeroOrLess) {
    const CCardFieldCipher noKey;  // the key is not used at all
    for (int count : {0, -1, -8}) EXPECT_EQ(noKey.Encipher("41111111", 8, 5, count), "41111111");
    // The length argument still cuts ten characters to eight when no character is enciphered.
    EXPECT_EQ(noKey.Encipher("4111111199", 8, 5, 0), "41111111");
}

TEST(CardFieldCipher, SpansPastTheSourceAreCutNotRead) {
    const auto cipher = WithKey("12345");
    EXPECT_EQ(cipher.Encipher("abc", 10, 1, 0).size(), 3u);
    // The span asks for characters 5 to 14, but only 5 and 6 exist and change.
    const std::string result = cipher.Encipher("abcdef", 6, 5, 10);
    ASSERT_EQ(result.size(), 6u);
    EXPECT_EQ(result.substr(0, 4), "abcd");
    EXPECT_EQ(cipher.Encipher(result, 6, 5, 10), "abcdef");
}

}  // namespace
