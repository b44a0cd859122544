/*
 * Runs the queue file processor on small files built record by record and compares the bytes it
 * leaves with expected ones. Records are 128 bytes long, and two rules are at work: one enciphers
 * a card field and stamps a key letter at byte 121, the other enciphers a 60-byte field of 210
 * records. The fixture writes a file to the test drive, runs the processor and reads the file
 * back. Its key rotation lives through a whole test, so a second file continues where the first
 * stopped unless the test sets the index back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "protect/QueueFileProtection.h"
#include "tests/support/QueueRecords.h"
#include "tests/support/TempDrive.h"

namespace {

using kovtest::CardRecord;
using kovtest::Record;

// "210" at byte 17 marks the record; the field fills bytes 29 to 88.
std::string Record210(const std::string& text60) { return Record({{17, "210"}, {29, text60}}); }

// Expected values come from the program's own cipher, so these tests pin down which key, length
// and range are used, not the cipher's arithmetic. `start` counts from 1: length 16, start 5 and
// count 8 change digits 5 to 12 and leave four clear at either end.
std::string Enciphered(const std::string& key, const std::string& text, int length, int start, int count) {
    CCardFieldCipher cipher;
    cipher.m_strCurrentKey = key;
    return cipher.Encipher(text, length, start, count);
}

// Exactly 60 characters, trailing blanks included, to fill the field. Its characters 1 to 4 fall
// on bytes 30 to 33 of the record, where the card rule looks for "9210".
const std::string kText60 = "JOHN Q CARDHOLDER 4111111111111111 EXP 1226 AUTH 123456     ";

class QueueFileProtectionTest : public ::testing::Test {
protected:
    QueueFileProtectionTest() { keys.SetKeys(drive.Settings().cardFieldKeys); }

    int Protect(const std::string& content, const std::string& name = "QU00000001.QUE") {
        drive.Write("bdrive/" + name, content);
        return ProtectAgain(name);
    }
    // Runs on the file as it stands, without writing it anew; 0 means success.
    int ProtectAgain(const std::string& name = "QU00000001.QUE") {
        return kov::ResultNumber(kov::ProtectQueueFile(drive.Platform(), keys, "c:\\bdrive\\" + name));
    }
    std::string Result(const std::string& name = "QU00000001.QUE") { return drive.Read("bdrive/" + name); }
    // For record 5 this is byte 5 * 128 + 121 = 761 of the file.
    static char KeyLetter(const std::string& file, std::size_t record) { return file[record * 128 + 121]; }

    kovtest::TempDrive drive;
    kov::KeyRotation keys;
};

TEST_F(QueueFileProtectionTest, EnciphersTheMiddleOfSixteenDigitsAndStampsTheKey) {
    ASSERT_EQ(Protect(CardRecord("4111111111111111")), 0);
    const std::string expected =
        Record({{8, "1"}, {30, "9210"}, {45, Enciphered("12345", "4111111111111111", 16, 5, 8)}, {121, "a"}});
    EXPECT_EQ(Result(), expected);
    EXPECT_EQ(Result().substr(45, 4), "4111");
    EXPECT_EQ(Result().substr(57, 4), "1111");
    EXPECT_FALSE(drive.Exists("bdrive/~QU00000001.QUE"));
    EXPECT_EQ(keys.index, 1);
}

TEST_F(QueueFileProtectionTest, TrimsTrailingBlanksOfTheCardField) {
    struct Case {
        std::string field;
        int length;
    };
    // The number enciphered is the trimmed length less 8, so these give 5, -8 and 0: for the last
    // two nothing is changed. The third shows that tabs, line ends and other white space are
    // trimmed like blanks.
    for (const Case& c : {Case{"4222222222222   ", 13}, Case{"                ", 0}, Case{"12345678\t\r\n\v\f   ", 8}}) {
        // Each case expects the first key and its letter 'a'.
        keys.index = 0;
        ASSERT_EQ(Protect(CardRecord(c.field)), 0);
        const std::string result = Result();
        EXPECT_EQ(result.substr(45, 16), Enciphered("12345", c.field, c.length, 5, c.length - 8) +
                                             c.field.substr(static_cast<std::size_t>(c.length)))
            << c.field;
        EXPECT_EQ(result[121], 'a') << "stamped even when nothing was enciphered";
    }
}

TEST_F(QueueFileProtectionTest, KeysRotateAcrossRecordsAndFiles) {
    std::string six;
    for (int i = 0; i < 6; ++i) six += CardRecord("4111111111111111");
    ASSERT_EQ(Protect(six), 0);
    std::string letters;
    for (std::size_t i = 0; i < 6; ++i) letters += KeyLetter(Result(), i);
    // There are five keys, so the sixth record is back at the first, and the next check finds the
    // same cipher text in both.
    EXPECT_EQ(letters, "abcdea");
    EXPECT_EQ(Result().substr(128 * 5 + 45, 16), Result().substr(45, 16));

    keys.index = 0;
    Protect(CardRecord("4111111111111111") + CardRecord("5500000000000004"), "QU1.QUE");
    Protect(CardRecord("4111111111111111"), "QU2.QUE");
    // The two records of the first file took 'a' and 'b'.
    EXPECT_EQ(KeyLetter(Result("QU2.QUE"), 0), 'c');
}

TEST_F(QueueFileProtectionTest, LeavesRecordsThatDoNotQualify) {
    std::string nulBefore122 = CardRecord("4111111111111111");
    nulBefore122[100] = '\0';
    std::string nulAfter121 = CardRecord("4111111111111111");
    nulAfter121[125] = '\0';
    const std::vector<std::string> unchanged = {
        CardRecord("4111111111111111", 'b'),   // already protected
        CardRecord("4111111111111111", 'x'),   // any other mark
        Record({{8, "2"}, {30, "9210"}, {45, "4111111111111111"}, {121, " "}}),
        nulBefore122,
        Record210("\x80" + kText60.substr(1)),  // already enciphered
    };
    std::string content;
    for (const auto& r : unchanged) content += r;
    // The qualifying record comes last, so its letter also shows that the records before it were
    // passed over without using up a key.
    ASSERT_EQ(Protect(content + nulAfter121), 0);
    EXPECT_EQ(Result().substr(0, content.size()), content);
    EXPECT_EQ(KeyLetter(Result(), unchanged.size()), 'a') << "a NUL after byte 121 does not matter";
    EXPECT_EQ(keys.index, 1);
}

TEST_F(QueueFileProtectionTest, EnciphersThe210FieldUnderTheFirstKey) {
    keys.index = 3;
    ASSERT_EQ(Protect(Record210(kText60)), 0);
    EXPECT_EQ(Result(), Record({{17, "210"}, {29, Enciphered("12345", kText60, 60, 1, 60)}}));
    // This rule takes the first key wherever the rotation stands, and does not advance it.
    EXPECT_EQ(keys.index, 3);
}

TEST_F(QueueFileProtectionTest, ARecordOfBothKindsGetsBothRulesFromTheClearRecord) {
    keys.index = 1;  // the card rule uses key 2
    std::string text60 = kText60;
    // Lands on bytes 30 to 33, which makes the record qualify for the card rule as well.
    text60.replace(1, 4, "9210");
    const std::string both = Record({{8, "1"}, {17, "210"}, {29, text60}, {121, " "}});
    ASSERT_EQ(Protect(both), 0);
    const std::string result = Result();
    // The 60-byte field covers the card field at bytes 45 to 60. The expected text is enciphered
    // from the clear record, so digits enciphered by the card rule first and then again would fail
    // here. The stamp at byte 121 lies outside the field and survives.
    EXPECT_EQ(result.substr(29, 60), Enciphered("12345", text60, 60, 1, 60));
    EXPECT_EQ(result[121], 'b');
}

TEST_F(QueueFileProtectionTest, StopsAtTheEndMarkerAndKeepsATrailingPiece) {
    const std::string marker = Record({{0, "\x1A"}});
    ASSERT_EQ(Protect(marker + CardRecord("4111111111111111")), 0);
    // The card record after the marker is gone from the result: the file ends with the marker
    // record.
    EXPECT_EQ(Result(), marker);

    const char tail[] = "\x1A\x00tail bytes, not a whole record";
    // The length is given because the text holds a NUL, at which a plain conversion would stop;
    // the 1 taken off is the literal's own terminator. The piece begins like an end marker but is
    // shorter than a record, so it is kept as it is.
    const std::string piece(tail, sizeof tail - 1);
    ASSERT_EQ(Protect(CardRecord("4111111111111111") + piece), 0);
    EXPECT_EQ(Result().size(), 128u + piece.size());
    EXPECT_EQ(Result().substr(128), piece);

    ASSERT_EQ(Protect(""), 0);
    EXPECT_EQ(Result(), "");
}

TEST_F(QueueFileProtectionTest, ASecondRunChangesNothing) {
    // A second run passes over a card record by its stamp at byte 121, and over a 210 record by
    // the first byte of its field.
    std::string content = CardRecord("4111111111111111") + Record210(kText60) + CardRecord("378282246310005 ");
    Protect(content);
    const std::string once = Result();
    const int keyIndex = keys.index;
    ASSERT_EQ(ProtectAgain(), 0);
    EXPECT_EQ(Result(), once);
    EXPECT_EQ(keys.index, keyIndex);
}

TEST_F(QueueFileProtectionTest, RandomRecordsFollowTheRecordRules) {
    // Noise, with the marks of card and 210 records planted in some records
    // so that every rule meets arbitrary neighbours and field contents.
    std::string noise;
    // A fixed seed gives the same noise on each run. The unsigned arithmetic may wrap, and the 77
    // extra bytes form a trailing piece.
    unsigned state = 12345;
    for (int i = 0; i < 128 * 400 + 77; ++i) noise += static_cast<char>((state = state * 1103515245 + 12345) >> 16);
    for (std::size_t record = 0; record < 400; ++record) {
        char* r = noise.data() + record * 128;
        // A chance end marker would cut the file short there.
        if (r[0] == '\x1a') r[0] = 'x';
        if (record % 3 == 0) {
            // A NUL before byte 122 would disqualify the record.
            for (std::size_t i = 0; i < 122; ++i)
                if (r[i] == '\0') r[i] = 'z';
            r[8] = '1';
            std::memcpy(r + 30, "9210", 4);
            // Odd records are left clear and should be enciphered; even ones look already
            // protected.
            r[121] = record % 2 ? ' ' : 'c';
        }
        if (record % 5 == 0) std::memcpy(r + 17, "210", 3);
    }
    ASSERT_EQ(Protect(noise), 0);
    kovtest::QueueModel model;
    EXPECT_TRUE(Result() == model.Protect(noise));
    // Of the 134 planted records, 67 are odd. The check makes sure the card rule was really put to
    // work and the comparison did not pass on noise alone.
    EXPECT_GT(model.cardRecords, 60);
}

TEST_F(QueueFileProtectionTest, OverwritesAStaleWorkCopy) {
    // Longer than the new file, so bytes left over from it would show in the size.
    drive.Write("bdrive/~QU1.QUE", std::string(1000, 'S'));
    ASSERT_EQ(Protect(CardRecord("4111111111111111"), "QU1.QUE"), 0);
    EXPECT_EQ(Result("QU1.QUE").size(), 128u);
    EXPECT_FALSE(drive.Exists("bdrive/~QU1.QUE"));
}

}  // namespace
