/*
 * Builds queue records for tests and predicts what protection makes of a whole file. The model
 * takes the file in steps of kSize, decides on an untouched copy of each record and changes
 * another, so enciphering one field cannot sway the test for the next.
 */
#include "tests/support/QueueRecords.h"

#include "protect/CardFieldCipher.h"
#include "protect/QueueRecord.h"

namespace kovtest {

using namespace kov::queue_record;

std::string Record(std::initializer_list<std::pair<std::size_t, std::string>> fields) {
    // Each replacement takes out as many bytes as it puts in, so the size stays kSize while every
    // field ends inside the record.
    std::string record(kSize, '.');
    for (const auto& [offset, bytes] : fields) record.replace(offset, bytes.size(), bytes);
    return record;
}

std::string CardRecord(const std::string& card, char mark) {
    return Record({{kRecordKind, "1"}, {kCardMarker, "9210"}, {kCardField, card}, {kKeyLetter, std::string(1, mark)}});
}

namespace {

std::string Encipher(int key, const std::string& text, int length, int start, int count) {
    // The empty entry at 0 lets keys be numbered 1 to 5, as keyIndex_ counts them.
    static const char* keys[] = {"", "12345", "23456", "34567", "45678", "56789"};
    CCardFieldCipher cipher;
    cipher.m_strCurrentKey = keys[key];
    return cipher.Encipher(text, length, start, count);
}

}  // namespace

std::string QueueModel::Protect(const std::string& original) {
    std::string out;
    for (std::size_t at = 0; at < original.size(); at += kSize) {
        std::string record = original.substr(at, kSize);
        const std::string clear = record;
        // The end record is kept as it is, and whatever follows it is left out of the result.
        if (clear[0] == kEndMarker) return out + record;
        // A short last record, or one with a zero byte within the first kExaminedLength bytes,
        // passes through unchanged. When there is no zero byte, find gives npos, which passes the
        // test.
        if (clear.size() == kSize && clear.find('\0') >= kExaminedLength) {
            if (IsCardRecord(clear.data()) && AwaitsProtection(clear.data())) {
                if (++keyIndex_ > 5) keyIndex_ = 1;
                std::string card = clear.substr(kCardField, kCardFieldWidth);
                card.erase(card.find_last_not_of(" \t\r\n\v\f") + 1);
                const int length = static_cast<int>(card.size());
                // Positions count from 1: a 16-digit card gives start 5 and count 8, so digits 5
                // to 12 are enciphered. The blanks trimmed above stay in the record.
                record.replace(kCardField, card.size(), Encipher(keyIndex_, card, length, 5, length - 8));
                record[kKeyLetter] = KeyLetter(keyIndex_);
                ++cardRecords;
            }
            // This field takes key 1 without moving the rotation on; a first byte of 0x80 or more
            // leaves it alone.
            if (Is210Record(clear.data()) && static_cast<unsigned char>(clear[kField210]) < 0x80)
                record.replace(kField210, kField210Width, Encipher(1, clear.substr(kField210, kField210Width), 60, 1, 60));
        }
        out += record;
    }
    return out;
}

}  // namespace kovtest
