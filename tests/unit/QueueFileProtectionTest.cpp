#include "util/FileError.h"
#include "protect/CardFieldCipher.h"
#include "tests/support/DialogFixture.h"
#include "tests/support/QueueRecords.h"

namespace {

using kovtest::CardRecord;
using kovtest::Record;

std::string Record210(const std::string& text60) { return Record({{17, "210"}, {29, text60}}); }

std::string Enciphered(const std::string& key, const std::string& text, int length, int start, int count) {
    CCardFieldCipher cipher;
    cipher.m_strCurrentKey = key;
    return cipher.Encipher(text, length, start, count);
}

const std::string kText60 = "JOHN Q CARDHOLDER 4111111111111111 EXP 1226 AUTH 123456     ";

class QueueFileProtectionTest : public kovtest::DialogFixture {
protected:
    void SetUp() override { Run({}); }  // keys and cipher as initialisation leaves them

    int Protect(const std::string& content, const std::string& name = "QU00000001.QUE") {
        drive.Write("bdrive/" + name, content);
        return dialog->ProtectQueueFile("c:\\bdrive\\" + name);
    }
    std::string Result(const std::string& name = "QU00000001.QUE") { return drive.Read("bdrive/" + name); }
    static char KeyLetter(const std::string& file, std::size_t record) { return file[record * 128 + 121]; }
};

TEST_F(QueueFileProtectionTest, EnciphersTheMiddleOfSixteenDigitsAndStampsTheKey) {
    ASSERT_EQ(Protect(CardRecord("4111111111111111")), 0);
    const std::string expected =
        Record({{8, "1"}, {30, "9210"}, {45, Enciphered("12345", "4111111111111111", 16, 5, 8)}, {121, "a"}});
    EXPECT_EQ(Result(), expected);
    EXPECT_EQ(Result().substr(45, 4), "4111");
    EXPECT_EQ(Result().substr(57, 4), "1111");
    EXPECT_FALSE(drive.Exists("bdrive/~QU00000001.QUE"));
    EXPECT_EQ(dialog->m_nKeyIndex, 1);
}

TEST_F(QueueFileProtectionTest, TrimsTrailingBlanksOfTheCardField) {
    struct Case {
        std::string field;
        int length;
    };
    for (const Case& c : {Case{"4222222222222   ", 13}, Case{"                ", 0}, Case{"12345678\t\r\n\v\f   ", 8}}) {
        dialog->m_nKeyIndex = 0;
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
    EXPECT_EQ(letters, "abcdea");
    EXPECT_EQ(Result().substr(128 * 5 + 45, 16), Result().substr(45, 16));

    dialog->m_nKeyIndex = 0;
    Protect(CardRecord("4111111111111111") + CardRecord("5500000000000004"), "QU1.QUE");
    Protect(CardRecord("4111111111111111"), "QU2.QUE");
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
    ASSERT_EQ(Protect(content + nulAfter121), 0);
    EXPECT_EQ(Result().substr(0, content.size()), content);
    EXPECT_EQ(KeyLetter(Result(), unchanged.size()), 'a') << "a NUL after byte 121 does not matter";
    EXPECT_EQ(dialog->m_nKeyIndex, 1);
}

TEST_F(QueueFileProtectionTest, EnciphersThe210FieldUnderTheFirstKey) {
    dialog->m_nKeyIndex = 3;
    ASSERT_EQ(Protect(Record210(kText60)), 0);
    EXPECT_EQ(Result(), Record({{17, "210"}, {29, Enciphered("12345", kText60, 60, 1, 60)}}));
    EXPECT_EQ(dialog->m_nKeyIndex, 3);
}

TEST_F(QueueFileProtectionTest, ARecordOfBothKindsGetsBothRulesFromTheClearRecord) {
    dialog->m_nKeyIndex = 1;  // the card rule uses key 2
    std::string text60 = kText60;
    text60.replace(1, 4, "9210");
    const std::string both = Record({{8, "1"}, {17, "210"}, {29, text60}, {121, " "}});
    ASSERT_EQ(Protect(both), 0);
    const std::string result = Result();
    EXPECT_EQ(result.substr(29, 60), Enciphered("12345", text60, 60, 1, 60));
    EXPECT_EQ(result[121], 'b');
}

TEST_F(QueueFileProtectionTest, StopsAtTheEndMarkerAndKeepsATrailingPiece) {
    const std::string marker = Record({{0, "\x1A"}});
    ASSERT_EQ(Protect(marker + CardRecord("4111111111111111")), 0);
    EXPECT_EQ(Result(), marker);

    const char tail[] = "\x1A\x00tail bytes, not a whole record";
    const std::string piece(tail, sizeof tail - 1);
    ASSERT_EQ(Protect(CardRecord("4111111111111111") + piece), 0);
    EXPECT_EQ(Result().size(), 128u + piece.size());
    EXPECT_EQ(Result().substr(128), piece);

    ASSERT_EQ(Protect(""), 0);
    EXPECT_EQ(Result(), "");
}

TEST_F(QueueFileProtectionTest, ASecondRunChangesNothing) {
    std::string content = CardRecord("4111111111111111") + Record210(kText60) + CardRecord("378282246310005 ");
    Protect(content);
    const std::string once = Result();
    const int keyIndex = dialog->m_nKeyIndex;
    ASSERT_EQ(dialog->ProtectQueueFile("c:\\bdrive\\QU00000001.QUE"), 0);
    EXPECT_EQ(Result(), once);
    EXPECT_EQ(dialog->m_nKeyIndex, keyIndex);
}

TEST_F(QueueFileProtectionTest, RandomBytesKeepTheirLength) {
    std::string noise;
    unsigned state = 12345;
    for (int i = 0; i < 128 * 40 + 77; ++i) noise += static_cast<char>((state = state * 1103515245 + 12345) >> 16);
    ASSERT_EQ(Protect(noise), 0);
    EXPECT_EQ(Result().size(), noise.size());
}

TEST_F(QueueFileProtectionTest, ReportsFilesItCannotOpenOrCopy) {
    EXPECT_EQ(dialog->ProtectQueueFile("c:\\bdrive\\missing.que"), 1);
    drive.Write("bdrive/QU1.QUE", CardRecord("4111111111111111"));
    {
        kovtest::FileLock lock(drive.Host("bdrive/QU1.QUE"));
        EXPECT_EQ(dialog->ProtectQueueFile("c:\\bdrive\\QU1.QUE"), 1);
    }
    EXPECT_FALSE(drive.Exists("bdrive/~QU1.QUE"));
    drive.Write("bdrive/~QU1.QUE", "held");
    kovtest::FileLock workLock(drive.Host("bdrive/~QU1.QUE"));
    EXPECT_EQ(dialog->ProtectQueueFile("c:\\bdrive\\QU1.QUE"), 2);
    EXPECT_EQ(drive.Read("bdrive/QU1.QUE"), CardRecord("4111111111111111"));
    EXPECT_EQ(dialog->m_nKeyIndex, 0);
}

TEST_F(QueueFileProtectionTest, OverwritesAStaleWorkCopy) {
    drive.Write("bdrive/~QU1.QUE", std::string(1000, 'S'));
    ASSERT_EQ(Protect(CardRecord("4111111111111111"), "QU1.QUE"), 0);
    EXPECT_EQ(Result("QU1.QUE").size(), 128u);
    EXPECT_FALSE(drive.Exists("bdrive/~QU1.QUE"));
}

TEST_F(QueueFileProtectionTest, AReadOnlyFileIsNotReplaced) {
    drive.Write("bdrive/QU1.QUE", CardRecord("4111111111111111"));
    drive.SetReadOnly("bdrive/QU1.QUE", true);
    EXPECT_THROW(dialog->ProtectQueueFile("c:\\bdrive\\QU1.QUE"), kov::FileError);
    EXPECT_EQ(drive.Read("bdrive/QU1.QUE"), CardRecord("4111111111111111"));
    EXPECT_EQ(drive.Read("bdrive/~QU1.QUE")[121], 'a') << "the work copy stays beside it";
}

TEST_F(QueueFileProtectionTest, AWriteThatFailsHalfWayLeavesTheOriginalWhole) {
    std::string content;
    for (int i = 0; i < 2000; ++i) content += CardRecord("4111111111111111");
    drive.Write("bdrive/QU1.QUE", content);
    platform.FailWritesAfter("~QU1.QUE", 100000);
    EXPECT_THROW(dialog->ProtectQueueFile("c:\\bdrive\\QU1.QUE"), kov::FileError);
    EXPECT_EQ(drive.Read("bdrive/QU1.QUE"), content);
    EXPECT_FALSE(drive.Exists("bdrive/~QU1.QUE"));
}

TEST_F(QueueFileProtectionTest, AFailedReplaceLeavesTheOriginalWhole) {
    drive.Write("bdrive/QU1.QUE", CardRecord("4111111111111111"));
    platform.FailReplaces();
    EXPECT_THROW(dialog->ProtectQueueFile("c:\\bdrive\\QU1.QUE"), kov::FileError);
    EXPECT_EQ(drive.Read("bdrive/QU1.QUE"), CardRecord("4111111111111111"));
}

}  // namespace
