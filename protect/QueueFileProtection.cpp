#include <cstring>
#include <vector>

#include "app/CardCleanDlg.h"
#include "platform/BufferedReader.h"
#include "protect/WorkCopy.h"

namespace {

constexpr std::size_t kRecordSize = 128;
constexpr std::size_t kChunkRecords = 8192;  // records read and written at a time
constexpr std::size_t kExaminedLength = 122;  // bytes 0..121 hold every field that is read or changed
constexpr std::size_t kCardField = 45;
constexpr std::size_t kCardFieldWidth = 16;
constexpr std::size_t kKeyLetter = 121;
constexpr std::size_t kField210 = 29;
constexpr int kField210Width = 60;

bool IsCardRecord(const char* record) { return record[8] == '1' && std::memcmp(record + 30, "9210", 4) == 0; }

bool Is210Record(const char* record) { return std::memcmp(record + 17, "210", 3) == 0; }

bool IsTrailingWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}


// Protects one whole record in place. Both rules read the record as it was
// read: a record of both kinds gets the 210 rule over the clear card field.
void ProtectRecord(char* record, int& keyIndex, const std::string (&keys)[6], CCardFieldCipher& cipher) {
    if (std::memchr(record, 0, kExaminedLength)) return;
    const bool cardRule = IsCardRecord(record) && record[kKeyLetter] == ' ';
    const bool rule210 = Is210Record(record) && static_cast<unsigned char>(record[kField210]) < 0x80;
    char clear210[kField210Width];
    if (rule210) std::memcpy(clear210, record + kField210, kField210Width);

    if (cardRule) {
        if (++keyIndex > 5) keyIndex = 1;
        cipher.m_strCurrentKey = keys[keyIndex];
        int length = static_cast<int>(kCardFieldWidth);
        while (length > 0 && IsTrailingWhiteSpace(record[kCardField + static_cast<std::size_t>(length) - 1])) --length;
        const std::string field = cipher.Encipher(std::string_view(record + kCardField, kCardFieldWidth), length, 5, length - 8);
        std::memcpy(record + kCardField, field.data(), field.size());
        record[kKeyLetter] = static_cast<char>('a' + keyIndex - 1);
    }
    if (rule210) {
        cipher.m_strCurrentKey = keys[1];
        const std::string field =
            cipher.Encipher(std::string_view(clear210, kField210Width), kField210Width, 1, kField210Width);
        std::memcpy(record + kField210, field.data(), field.size());
    }
}

}  // namespace

// Rewrites a queue file record by record through its work copy: each card
// record not yet protected gets the middle of its card number enciphered
// under the next key of the rotation and the key's letter at byte 121; each
// 210 record still in the clear gets its 60-character field enciphered under
// the first key. The first record starting with 0x1A ends the file; a
// trailing piece shorter than a record is kept as it is. Returns 0, 1 when
// the file cannot be opened, 2 when the work copy cannot be made.
int CCardCleanDlg::ProtectQueueFile(std::string path) {
    const auto source = m_platform.OpenRead(path);
    if (!source) return 1;
    kov::WorkCopy work(m_platform, path);
    if (!work.IsOpen()) return 2;

    kov::BufferedReader reader(*source);
    std::vector<char> chunk(kChunkRecords * kRecordSize);
    bool ended = false;
    while (!ended) {
        const std::size_t got = reader.Read(chunk.data(), chunk.size());
        std::size_t keep = got;
        for (std::size_t offset = 0; offset + kRecordSize <= got; offset += kRecordSize) {
            char* record = chunk.data() + offset;
            if (record[0] == 0x1A) {
                keep = offset + kRecordSize;
                break;
            }
            ProtectRecord(record, m_nKeyIndex, m_strKey, *m_pCipher);
        }
        work.Writer().Write(chunk.data(), keep);
        ended = keep < chunk.size();
    }
    work.Finish();
    source->Close();
    work.ReplaceFile();
    return 0;
}
