#include "tests/support/QueueRecords.h"

#include "protect/CardFieldCipher.h"

namespace kovtest {

std::string Record(std::initializer_list<std::pair<std::size_t, std::string>> fields) {
    std::string record(128, '.');
    for (const auto& [offset, bytes] : fields) record.replace(offset, bytes.size(), bytes);
    return record;
}

std::string CardRecord(const std::string& card, char mark) {
    return Record({{8, "1"}, {30, "9210"}, {45, card}, {121, std::string(1, mark)}});
}

namespace {

std::string Encipher(int key, const std::string& text, int length, int start, int count) {
    static const char* keys[] = {"", "12345", "23456", "34567", "45678", "56789"};
    CCardFieldCipher cipher;
    cipher.m_strCurrentKey = keys[key];
    return cipher.Encipher(text, length, start, count);
}

}  // namespace

std::string QueueModel::Protect(const std::string& original) {
    std::string out;
    for (std::size_t at = 0; at < original.size(); at += 128) {
        std::string record = original.substr(at, 128);
        const std::string clear = record;
        if (clear[0] == '\x1a') return out + record;
        if (clear.size() == 128 && clear.find('\0') >= 122) {
            if (clear[8] == '1' && clear.compare(30, 4, "9210") == 0 && clear[121] == ' ') {
                if (++keyIndex_ > 5) keyIndex_ = 1;
                std::string card = clear.substr(45, 16);
                card.erase(card.find_last_not_of(" \t\r\n\v\f") + 1);
                const int length = static_cast<int>(card.size());
                record.replace(45, card.size(), Encipher(keyIndex_, card, length, 5, length - 8));
                record[121] = static_cast<char>('a' + keyIndex_ - 1);
                ++cardRecords;
            }
            if (clear.compare(17, 3, "210") == 0 && static_cast<unsigned char>(clear[29]) < 0x80)
                record.replace(29, 60, Encipher(1, clear.substr(29, 60), 60, 1, 60));
        }
        out += record;
    }
    return out;
}

}  // namespace kovtest
