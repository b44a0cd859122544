// The card number finder over published test numbers of each brand and
// over digits that only look like card numbers. Failure messages show masked
// numbers and labels only, never a whole number.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "protect/QueueRecord.h"
#include "tests/support/CardNumberScan.h"
#include "tests/support/QueueRecords.h"
#include "util/CardNumber.h"
#include "util/CardNumberFinder.h"
#include "verify/ContentScanner.h"

namespace {

using kov::CardFind;
using kov::TextEncoding;

// One find with its texts held as strings, so that the tests compare brand and masked number by
// content and not by pointer.
struct Found {
    std::uint64_t offset;
    TextEncoding encoding;
    std::string brand;
    std::string masked;
};

// Feeds content to a finder in pieces and returns the finds in the order reported. Offsets count
// from the start of the content, whatever the piece size, so the tests expect the same result for
// each size. pieceSize must be above zero, or the loop would never advance.
std::vector<Found> FindIn(const std::string& content, std::size_t pieceSize = 1 << 16) {
    std::vector<Found> found;
    kov::CardNumberFinder finder(
        [&](const CardFind& find) { found.push_back({find.offset, find.encoding, find.number.brand, find.number.masked}); });
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    for (std::size_t at = 0; at < content.size(); at += pieceSize)
        finder.Feed(bytes + at, std::min(pieceSize, content.size() - at));
    // Tells the finder that no more bytes follow. A number at the very end of the content has no
    // later byte to show that its run of digits is over.
    finder.Finish();
    return found;
}

// Writes each byte as a UTF-16LE unit, low byte first and then a zero. This also holds for bytes
// above 0x7F: 0xA0 becomes the unit U+00A0, the non-breaking space. Every offset in the text
// doubles.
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
    // The sizes must add up to the number's length: with too few, the last digits are dropped, and
    // a group starting past the end makes substr throw. Thirteen digits in groups of 4, 4 and 5
    // give 4222 2222 22222.
    for (int size : groups) {
        if (at > 0) printed += separator;
        printed += number.substr(at, static_cast<std::size_t>(size));
        at += static_cast<std::size_t>(size);
    }
    return printed;
}

// The form the finder is expected to report: the first six and last four digits, with stars for
// the rest. Sixteen digits get six stars, thirteen get three. The number needs at least ten
// digits, because the unsigned subtraction would wrap below that.
std::string Masked(const std::string& number) {
    return number.substr(0, 6) + std::string(number.size() - 10, '*') + number.substr(number.size() - 4);
}

// A number with the brand it must be recognised as and the group sizes in which it is printed. The
// label goes into failure messages in place of the number.
struct TestNumber {
    const char* label;
    std::string number;
    const char* brand;
    std::vector<int> printedGroups;
};

// In each row the group sizes add up to the number of digits, as Grouped needs: 4, 6 and 5 for
// fifteen digits, 4, 4, 4, 4 and 3 for nineteen. A new row must keep to this.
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
        // Offsets are in bytes, not characters, and point at the first digit. "Card: " puts it at
        // 6 in plain text but at 12 in UTF-16LE. In the last form one stray byte and the two bytes
        // of K put it at 3, so the two-byte units begin at odd offsets.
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
            // Pieces of one byte put a border between any two digits and inside each UTF-16 unit.
            // Pieces of seven move the border through the groups. The largest size passes each of
            // these contents in one call.
            for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, std::size_t{1 << 16}}) {
                SCOPED_TRACE("pieces of " + std::to_string(pieceSize));
                const auto found = FindIn(form.content, pieceSize);
                // An ASSERT, because the checks below read found[0], which must exist.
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
    // Several rows would get past a check of the last digit alone. The digits of the first time
    // stamp add up to 50 by the Luhn rule, a multiple of ten, and the other two stamps and the
    // order number pass as well. Other rows hold a valid number inside a longer run, which must be
    // judged as a whole.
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
    // The first number and its comma fill bytes 0 to 16, so the second starts at 17. That one ends
    // at 32 and the line feed is at 33, so the third starts at 34. The groups 1226 and 123456
    // after it leave its masked form as it is.
    EXPECT_EQ(found[0].offset, 0u);
    EXPECT_EQ(found[1].offset, 17u);
    EXPECT_EQ(found[2].offset, 34u);
    EXPECT_EQ(found[2].masked, "411111******1111");
}

// The digits with the check digit appended that makes them pass Luhn.
std::string WithCheckDigit(const std::string& digits) {
    // The loop needs no upper limit: for a string of digits exactly one of '0' to '9' passes. The
    // check digit is not doubled, so it adds its own value to a sum that must come out as a
    // multiple of ten.
    for (char check = '0';; ++check)
        if (kovtest::PassesLuhn(digits + check)) return digits + check;
}

// Issuers' prefixes, each with the lengths its brand issues and one it does
// not.
TEST(CardNumberFinderTest, KnowsTheBrandsByPrefixAndLength) {
    // Prefix and length are judged together: 5018 is good for 12 digits but not for 11, and 4 is
    // not good for 12. The range of a prefix is tried at its edges too, as with 676774 and 676775.
    const struct {
        std::string prefix;
        int length;
        const char* brand;  // null: no card number
    } cases[] = {
        {"4", 13, "Visa"},        {"4", 16, "Visa"},        {"4", 19, "Visa"},
        {"4", 14, nullptr},       {"4", 15, nullptr},       {"4", 17, nullptr},
        {"4", 18, nullptr},       {"51", 16, "Mastercard"}, {"2720", 16, "Mastercard"},
        {"2221", 19, nullptr},    {"2200", 16, "Mir"},      {"2204", 19, "Mir"},
        {"2205", 16, nullptr},    {"9792", 16, "Troy"},     {"9792", 19, nullptr},
        {"5019", 16, "Dankort"},  {"5019", 13, nullptr},    {"676770", 16, "Maestro"},
        {"676774", 19, "Maestro"}, {"676775", 16, nullptr}, {"5018", 12, "Maestro"},
        {"6759", 12, "Maestro"},  {"5018", 11, nullptr},    {"4", 12, nullptr},
        {"34", 15, "American Express"}, {"34", 16, nullptr}, {"6011", 19, "Discover"},
    };
    for (const auto& entry : cases) {
        // Fills the gap between prefix and check digit with zeros. For 51 and 16 digits that is 13
        // zeros; the 5 doubled counts 1 and the 1 counts 1, so the check digit is 8. Because each
        // number passes Luhn, a refusal can only come from its prefix or length.
        const std::string number =
            WithCheckDigit(entry.prefix + std::string(static_cast<std::size_t>(entry.length) - entry.prefix.size() - 1, '0'));
        SCOPED_TRACE(entry.prefix + ", " + std::to_string(entry.length) + " digits");
        const auto recognised = kov::RecogniseCardNumber(number);
        ASSERT_EQ(recognised.has_value(), entry.brand != nullptr);
        if (recognised) {
            EXPECT_STREQ(recognised->brand, entry.brand);
        }
        // The finder must agree with the recogniser called directly above, here with text before
        // the number and a full stop right after it.
        EXPECT_EQ(FindIn("No. " + number + ".").size(), entry.brand ? 1u : 0u);
    }
}

// Printed numbers among other groups of digits: which groups make the
// number, and which rows of groups are tables that hold none.
TEST(CardNumberFinderTest, ReadsOnlyThePrintedFormsOfGroupedNumbers) {
    // The non-breaking space is the single byte A0 in Latin-1 and the pair C2 A0 in UTF-8. A row
    // below has C2 alone, which must not join groups.
    const std::string nbspLatin1 = "\xa0";
    const std::string nbspUtf8 = "\xc2\xa0";
    // Eighteen digits and the check digit make nineteen, printed below as a group of 6 and one of
    // 13.
    const std::string maestroUk = WithCheckDigit("676770123456789012");
    // Single separators tie groups into one row, and a row is judged by all its groups. A number
    // may be followed by a group that reads as month and year, so 1226 passes and 1326 does not,
    // and eight groups may be two numbers, the second at offset 20. A group in front, or a ninth
    // group, makes the row a table. Two blanks, a bar or a change of separator starts a new row:
    // after 7788 and two blanks the number is found at 6.
    const struct {
        const char* label;
        std::string content;
        std::vector<std::pair<std::uint64_t, std::string>> finds;  // offset, masked
    } cases[] = {
        // 4111111111111111003 passes the check too: the trailing group is no part of the number.
        {"a 3-digit group after a 16-digit number", "4111 1111 1111 1111 003", {{0, "411111******1111"}}},
        {"a 3-digit group after a dashed 16-digit number", "4012-8888-8888-1881-011", {{0, "401288******1881"}}},
        {"a 3-digit group after a Mastercard number", "5555 5555 5555 4444 018", {{0, "555555******4444"}}},
        {"a 3-digit group after an Amex number", "3782 822463 10005 123", {{0, "378282*****0005"}}},
        {"the 19-digit 4-4-4-4-3 form", "4000 0000 0000 0000 006", {{0, "400000*********0006"}}},
        {"the 19-digit 6-13 form", maestroUk.substr(0, 6) + " " + maestroUk.substr(6), {{0, Masked(maestroUk)}}},
        {"the 4-12 form", "4111 111111111111", {{0, "411111******1111"}}},
        {"the expiry date after the number", "4111 1111 1111 1111 1226", {{0, "411111******1111"}}},
        {"a 4-digit group that is no month after the number", "4111 1111 1111 1111 1326", {}},
        {"a code before the number, a table row", "7788 4111 1111 1111 1111", {}},
        {"a code before the number set apart", "7788  4111 1111 1111 1111", {{6, "411111******1111"}}},
        {"Latin-1 non-breaking spaces", Grouped("4111111111111111", {4, 4, 4, 4}, '\xa0'), {{0, "411111******1111"}}},
        {"UTF-8 non-breaking spaces",
         "4111" + nbspUtf8 + "1111" + nbspUtf8 + "1111" + nbspUtf8 + "1111",
         {{0, "411111******1111"}}},
        {"UTF-16LE non-breaking spaces", Utf16("Card 4111\xa0" "1111\xa0" "1111\xa0" "1111"),
         {{10, "411111******1111"}}},
        {"a lone C2 byte is no separator", "4111\xc2" "1111\xc2" "1111\xc2" "1111", {}},
        {"non-breaking and plain spaces mixed", "4111" + nbspLatin1 + "1111 1111 1111", {}},
        {"a table row holding a valid window", "9001 2002 4111 1111 1111 1111 7003 6004", {}},
        {"a table row, dashed", "9001-2002-4111-1111-1111-1111-7003-6004", {}},
        {"two numbers side by side", "4111 1111 1111 1111 5555 5555 5555 4444 exp 12/26",
         {{0, "411111******1111"}, {20, "555555******4444"}}},
        {"two numbers side by side, dashed", "4111-1111-1111-1111-5555-5555-5555-4444",
         {{0, "411111******1111"}, {20, "555555******4444"}}},
        {"a number beside eight groups", "4111 1111 1111 1111 5555 5555 5555 4444 4111", {}},
        {"a table row with the number set apart by two spaces", "9001 2002  4111 1111 1111 1111  7003 6004",
         {{11, "411111******1111"}}},
        {"a table row with the number set apart by bars", "9001 2002 | 4111 1111 1111 1111 | 7003 6004",
         {{12, "411111******1111"}}},
        {"a spaced table with a dashed number in it", "9001 2002 3003 4004 5005 4111-1111-1111-1111 7003 6004",
         {{25, "411111******1111"}}},
        {"a table row after a number set apart", "4111-1111-1111-1111 9001 2002 3003 4004 5005 6006",
         {{0, "411111******1111"}}},
        {"thirty digits", std::string(30, '4'), {}},
        {"thirty digits, then a number", std::string(30, '4') + " " + "4111111111111111", {{31, "411111******1111"}}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.label);
        // A group of four and its separator take five bytes, so pieces of five keep ending between
        // groups, while pieces of one and seven also end inside them. The finder must therefore
        // remember a whole row across calls.
        for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{5}, std::size_t{7}, std::size_t{1 << 16}}) {
            SCOPED_TRACE("pieces of " + std::to_string(pieceSize));
            std::vector<std::pair<std::uint64_t, std::string>> found;
            for (const Found& find : FindIn(entry.content, pieceSize)) found.emplace_back(find.offset, find.masked);
            // Compares the full lists, so an extra find, a lost one or a wrong order fails, and an
            // empty list means that nothing may be found.
            EXPECT_EQ(found, entry.finds);
        }
    }
}

// Many rows of random 4-digit codes (as many columns as no number has
// groups, nor two numbers) hold no card number, and a random 3-digit group
// after a number never changes it.
TEST(CardNumberFinderTest, NoNumberInTablesOfCodesNorInTrailingGroups) {
    // The fixed seed repeats the same codes on each run with one standard library. The
    // distribution's results are not laid down by the standard, so another library may build a
    // different table.
    std::mt19937 random(24);
    std::uniform_int_distribution<int> code(0, 9999);
    auto Digits = [&](int width) {
        // Cuts the code to the width, then pads it with zeros on the left: 7042 becomes 042 at
        // width 3, and 42 becomes 0042 at width 4. Only widths 3 and 4 fit, since a smaller one
        // could make the padding length wrap.
        std::string text = std::to_string(code(random) % (width == 3 ? 1000 : 10000));
        return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
    };
    std::string table;
    for (int row = 0; row < 2000; ++row) {
        // Rows take turns with six and seven columns. Four groups could be a number, five a number
        // with its expiry date and eight two numbers, so those counts are avoided.
        for (int column = 0; column < 6 + row % 2; ++column) table += (column ? " " : "") + Digits(4);
        table += "\r\n";
    }
    EXPECT_TRUE(FindIn(table).empty());
    std::string lines;
    for (int line = 0; line < 2000; ++line) lines += "4111 1111 1111 1111 " + Digits(3) + "\r\n";
    const auto found = FindIn(lines);
    ASSERT_EQ(found.size(), 2000u);
    // One in ten trailing groups makes all nineteen digits pass Luhn as well, such as 003. Reading
    // those as one number would end the masked form in 1003 instead of 1111.
    for (const Found& find : found) EXPECT_EQ(find.masked, "411111******1111");
}

// Builds a queue record and lays afterField directly behind its card field. The text replaces as
// many characters as it has, so the record keeps its length as long as the text ends within it; a
// longer one would shift the records that follow.
std::string QueueRecord(const std::string& cardField, char keyLetter, const std::string& afterField) {
    using namespace kov::queue_record;
    std::string record = kovtest::CardRecord(cardField, keyLetter);
    record.replace(kCardField + kCardFieldWidth, afterField.size(), afterField);
    return record;
}

// The counterpart of FindIn for queue content, using the scanner instead of the bare finder.
// Offsets count from the start of the whole content, not of a record, and pieceSize must again be
// above zero.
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
// it; once the record carries a key letter, its field is no find unless it
// still reads as a card number.
TEST(CardNumberFinderTest, JudgesQueueCardFieldsAsFields) {
    // With 1226 right behind the field the record shows twenty digits in a row, which the bare
    // finder refuses as too long. The number is found only because the field is read by itself.
    const std::string clear = QueueRecord("4111111111111111", ' ', "1226 CARDHOLDER");
    const std::string clearShort = QueueRecord("4222222222222   ", ' ', "1226");
    std::string enciphered = QueueRecord("4111111111111111", 'c', "1226");
    // The field starts at byte 45, so bytes 49 to 56 are its characters 5 to 12. They become 0xF1
    // to 0xF8, which are no digits, while the first and last four stay clear as in an enciphered
    // field.
    for (int i = 49; i < 57; ++i) enciphered[static_cast<std::size_t>(i)] = static_cast<char>(0xC0 + i);
    const std::string file = clear + enciphered + clearShort + std::string(1, '\x1a');
    // Pieces of 100 bytes are shorter than a record of 128, so fields and records are split
    // between calls. The largest size passes the whole file at once.
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{100}, std::size_t{1 << 20}}) {
        SCOPED_TRACE("pieces of " + std::to_string(pieceSize));
        const auto found = ScanQueue(file, pieceSize);
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].offset, 45u);
        EXPECT_EQ(found[0].masked, "411111******1111");
        // The third record starts at 2 * 128, so its field is at 301. The enciphered record
        // between the two gives no find but still counts in the offset.
        EXPECT_EQ(found[1].offset, 2 * 128 + 45u);
        EXPECT_EQ(found[1].masked, "422222***2222");
    }
}

// Each card field alone in a queue file, the expiry date right after it.
TEST(CardNumberFinderTest, TrimsQueueCardFieldsAndDistrustsKeyLetters) {
    std::string enciphered = "4111" + std::string(8, '\xf3') + "1111";
    // Each row gives a field, its key letter and where in the field the digits start once blanks
    // and tabs are trimmed. With a key letter, passing the Luhn check is enough for a find, even
    // for the row of nines that has no known issuer; without one, the same digits give none.
    // digitsAt 16 lies one past the last position of the field, so it cannot be a real start.
    const struct {
        const char* label;
        std::string field;
        char keyLetter;
        std::size_t digitsAt;  // 16 when no find
        const char* masked;
        const char* note;
    } cases[] = {
        {"left-aligned", "4111111111111111", ' ', 0, "411111******1111", nullptr},
        {"right-aligned 13 digits", "   4222222222222", ' ', 3, "422222***2222", nullptr},
        {"right-aligned 15 digits", " 378282246310005", ' ', 1, "378282*****0005", nullptr},
        {"blanks on both sides", " 4222222222222  ", ' ', 1, "422222***2222", nullptr},
        {"tab before", "\t4222222222222  ", ' ', 1, "422222***2222", nullptr},
        {"key letter over a clear field", "5555555555554444", 'a', 0, "555555******4444",
         kov::kClearDespiteKeyLetter},
        {"key letter over a right-aligned clear field", "   4222222222222", 'e', 3, "422222***2222",
         kov::kClearDespiteKeyLetter},
        {"key letter over an enciphered field", enciphered, 'c', 16, nullptr, nullptr},
        {"key letter over digits failing the Luhn check", "5555555555554445", 'b', 16, nullptr, nullptr},
        {"key letter over a clear field of no known issuer", "9999999999999995", 'd', 0, "999999******9995",
         kov::kClearDespiteKeyLetter},
        {"no key letter, no known issuer", "9999999999999995", ' ', 16, nullptr, nullptr},
        {"all blanks", std::string(16, ' '), ' ', 16, nullptr, nullptr},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.label);
        const std::string file = QueueRecord(entry.field, entry.keyLetter, "1226 CARDHOLDER") + "\x1a";
        std::vector<CardFind> finds;
        // Keeps the whole CardFind, because Found has no place for the note.
        kov::ContentScanner scanner(true, [&](const CardFind& find) { finds.push_back(find); });
        scanner.Feed(reinterpret_cast<const unsigned char*>(file.data()), file.size());
        scanner.Finish();
        if (entry.digitsAt == 16) {
            EXPECT_TRUE(finds.empty());
            continue;
        }
        ASSERT_EQ(finds.size(), 1u);
        // The offset points at the first digit and not at the field: three blanks before a
        // 13-digit number add 3.
        EXPECT_EQ(finds[0].offset, kov::queue_record::kCardField + entry.digitsAt);
        EXPECT_EQ(finds[0].number.masked, entry.masked);
        // A note must be present just for the rows where a key letter stands over digits that
        // still read as a card number.
        EXPECT_EQ(finds[0].note == nullptr, entry.note == nullptr);
    }
}

}  // namespace
