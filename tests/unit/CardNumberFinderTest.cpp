// The card number finder over published test numbers of each brand and
// over digits that only look like card numbers. Failure messages show masked
// numbers and labels only, never a whole number.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protect/QueueRecord.h"
#include "tests/support/QueueRecords.h"
#include "util/CardNumberFinder.h"
#include "verify/ContentScanner.h"

namespace {

using kov::CardFind;
using kov::TextEncoding;

struct Found {
    std::uint64_t offset;
    TextEncoding encoding;
    std::string brand;
    std::string masked;
};

std::vector<Found> FindIn(const std::string& content, std::size_t pieceSize = 1 << 16) {
    std::vector<Found> found;
    kov::CardNumberFinder finder(
        [&](const CardFind& find) { found.push_back({find.offset, find.encoding, find.number.brand, find.number.masked}); });
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    for (std::size_t at = 0; at < content.size(); at += pieceSize)
        finder.Feed(bytes + at, std::min(pieceSize, content.size() - at));
    finder.Finish();
    return found;
}

std::string Utf16(const std::string& ascii) {
    std::string wide;
    for (char c : ascii) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

// The number printed in groups of the given sizes, joined by separator.
std::string Grouped(const std::string& number, const std::vector<int>& groups, char separator) {
    std::string printed;
    std::size_t at = 0;
    for (int size : groups) {
        if (at > 0) printed += separator;
        printed += number.substr(at, static_cast<std::size_t>(size));
        at += static_cast<std::size_t>(size);
    }
    return printed;
}

std::string Masked(const std::string& number) {
    return number.substr(0, 6) + std::string(number.size() - 10, '*') + number.substr(number.size() - 4);
}

struct TestNumber {
    const char* label;
    std::string number;
    const char* brand;
    std::vector<int> printedGroups;
};

const std::vector<TestNumber> kPublishedTestNumbers{
    {"Visa 16", "4111111111111111", "Visa", {4, 4, 4, 4}},
    {"Visa 16 second", "4012888888881881", "Visa", {4, 4, 4, 4}},
    {"Visa 13", "4222222222222", "Visa", {4, 4, 5}},
    {"Visa 19", "4000000000000000006", "Visa", {4, 4, 4, 4, 3}},
    {"Mastercard 5-series", "5555555555554444", "Mastercard", {4, 4, 4, 4}},
    {"Mastercard 5-series second", "5105105105105100", "Mastercard", {4, 4, 4, 4}},
    {"Mastercard 2-series", "2223003122003222", "Mastercard", {4, 4, 4, 4}},
    {"American Express 37", "378282246310005", "American Express", {4, 6, 5}},
    {"American Express 37 second", "371449635398431", "American Express", {4, 6, 5}},
    {"Discover 6011", "6011111111111117", "Discover", {4, 4, 4, 4}},
    {"Discover 6011 second", "6011000990139424", "Discover", {4, 4, 4, 4}},
    {"Discover 644", "6445644564456445", "Discover", {4, 4, 4, 4}},
    {"Diners Club 305", "30569309025904", "Diners Club", {4, 6, 4}},
    {"Diners Club 38", "38520000023237", "Diners Club", {4, 6, 4}},
    {"Diners Club 36", "36227206271667", "Diners Club", {4, 6, 4}},
    {"JCB 3530", "3530111333300000", "JCB", {4, 4, 4, 4}},
    {"JCB 3566", "3566002020360505", "JCB", {4, 4, 4, 4}},
    {"UnionPay 16", "6200000000000005", "UnionPay", {4, 4, 4, 4}},
    {"UnionPay 19", "6205500000000000004", "UnionPay", {4, 4, 4, 4, 3}},
    {"Maestro 6759", "6759649826438453", "Maestro", {4, 4, 4, 4}},
    {"Maestro 6304", "6304000000000000", "Maestro", {4, 4, 4, 4}},
};

// Each published number, in each way it may be written and wherever it
// stands, is found once, at the offset of its first digit, with its brand.
TEST(CardNumberFinderTest, FindsEveryBrandInEveryForm) {
    for (const TestNumber& card : kPublishedTestNumbers) {
        struct Form {
            const char* label;
            std::string content;
            std::uint64_t offset;
            TextEncoding encoding;
        };
        const std::string spaced = Grouped(card.number, card.printedGroups, ' ');
        const std::string dashed = Grouped(card.number, card.printedGroups, '-');
        const std::vector<Form> forms{
            {"plain in a line", "Card: " + card.number + " exp 12/26\r\n", 6, TextEncoding::Bytes},
            {"spaced", "Card no. " + spaced + "\r\n", 9, TextEncoding::Bytes},
            {"dashed", "PAN=" + dashed + ";", 4, TextEncoding::Bytes},
            {"at the start", card.number + "\n", 0, TextEncoding::Bytes},
            {"at the end", "last " + card.number, 5, TextEncoding::Bytes},
            {"whole content", card.number, 0, TextEncoding::Bytes},
            {"between binary bytes", std::string("\x01\xff\x7f", 3) + card.number + std::string("\x00\x80", 2), 3,
             TextEncoding::Bytes},
            {"UTF-16LE", Utf16("Card: " + card.number + "\r\n"), 12, TextEncoding::Utf16LE},
            {"UTF-16LE spaced at the end", Utf16("Card " + spaced), 10, TextEncoding::Utf16LE},
            {"UTF-16LE at an odd offset", "\x01" + Utf16("K" + dashed + "."), 3, TextEncoding::Utf16LE},
        };
        for (const Form& form : forms) {
            SCOPED_TRACE(std::string(card.label) + ", " + form.label);
            for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, std::size_t{1 << 16}}) {
                SCOPED_TRACE("pieces of " + std::to_string(pieceSize));
                const auto found = FindIn(form.content, pieceSize);
                ASSERT_EQ(found.size(), 1u);
                EXPECT_EQ(found[0].masked, Masked(card.number));
                EXPECT_EQ(found[0].brand, card.brand);
                EXPECT_EQ(found[0].offset, form.offset);
                EXPECT_EQ(found[0].encoding, form.encoding);
            }
        }
    }
}

// Digits that are not a card number, however much they look like one.
TEST(CardNumberFinderTest, LeavesDigitsThatAreNoCardNumber) {
    const struct {
        const char* label;
        std::string content;
    } cases[] = {
        {"Luhn check fails", "Card: 4111111111111112\r\n"},
        {"Luhn check fails, UTF-16LE", Utf16("Card: 4111111111111112\r\n")},
        {"twenty digits", "Ref 41111111111111111111 end"},
        {"a valid number inside a longer run", "Ref 9" + std::string("4111111111111111") + "9 end"},
        {"a valid number inside a longer run, at the end", "7" + std::string("4111111111111111")},
        {"twelve digits", "Ref 411111111113 end"},
        {"Luhn-valid without a brand's prefix", "Ref 1234567812345670 end"},
        {"a time stamp", "20261215103544"},
        {"a time stamp with a fraction", "at 2026121510354517 UTC"},
        {"another time stamp", "19991231235952\r\n"},
        {"an order number", "Order 0000012345678903 shipped"},
        {"Amex length wrong", "3782822463100055 x"},
        {"separators mixed", "4111 1111-1111 1111"},
        {"double separators", "4111  1111  1111  1111"},
        {"groups that do not start with four digits", "36026 1226 348698"},
        {"groups of two", "41 11 11 11 11 11 11 11"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.label);
        EXPECT_TRUE(FindIn(entry.content).empty());
    }
}

// Numbers side by side, and a printed number among other groups of digits.
TEST(CardNumberFinderTest, FindsEachOfSeveralNumbers) {
    const auto found = FindIn("4111111111111111,5555555555554444\n4111 1111 1111 1111 1226 123456\n");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].offset, 0u);
    EXPECT_EQ(found[1].offset, 17u);
    EXPECT_EQ(found[2].offset, 34u);
    EXPECT_EQ(found[2].masked, "411111******1111");
}

std::string QueueRecord(const std::string& cardField, char keyLetter, const std::string& afterField) {
    using namespace kov::queue_record;
    std::string record = kovtest::CardRecord(cardField, keyLetter);
    record.replace(kCardField + kCardFieldWidth, afterField.size(), afterField);
    return record;
}

std::vector<Found> ScanQueue(const std::string& content, std::size_t pieceSize) {
    std::vector<Found> found;
    kov::ContentScanner scanner(true, [&](const CardFind& find) {
        found.push_back({find.offset, find.encoding, find.number.brand, find.number.masked});
    });
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    for (std::size_t at = 0; at < content.size(); at += pieceSize)
        scanner.Feed(bytes + at, std::min(pieceSize, content.size() - at));
    scanner.Finish();
    return found;
}

// A card field in the clear is found even with the expiry date right after
// it; once the record carries a key letter, its field is no find.
TEST(CardNumberFinderTest, JudgesQueueCardFieldsAsFields) {
    const std::string clear = QueueRecord("4111111111111111", ' ', "1226 CARDHOLDER");
    const std::string clearShort = QueueRecord("4222222222222   ", ' ', "1226");
    std::string enciphered = QueueRecord("4111111111111111", 'c', "1226");
    for (int i = 49; i < 57; ++i) enciphered[static_cast<std::size_t>(i)] = static_cast<char>(0xC0 + i);
    // A protected record whose field still shows digits: its letter says it is done.
    const std::string stampedDigits = QueueRecord("5555555555554444", 'a', "1226");
    const std::string file = clear + enciphered + stampedDigits + clearShort + std::string(1, '\x1a');
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{100}, std::size_t{1 << 20}}) {
        SCOPED_TRACE("pieces of " + std::to_string(pieceSize));
        const auto found = ScanQueue(file, pieceSize);
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].offset, 45u);
        EXPECT_EQ(found[0].masked, "411111******1111");
        EXPECT_EQ(found[1].offset, 3 * 128 + 45u);
        EXPECT_EQ(found[1].masked, "422222***2222");
    }
}

}  // namespace
