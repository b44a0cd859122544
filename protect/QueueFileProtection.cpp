#include <cstring>

#include "app/CardCleanDlg.h"
#include "platform/BufferedReader.h"
#include "protect/WorkCopy.h"

namespace {

constexpr std::size_t kRecordSize = 128;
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

}  // namespace

// Rewrites a queue file record by record through its work copy: each card
// record not yet protected gets the middle of its card number enciphered
// under the next key of the rotation and the key's letter at byte 121; each
// 210 record still in the clear gets its 60-character field enciphered under
// the first key. Returns 0, 1 when the file cannot be opened, 2 when the work
// copy cannot be made.
int CCardCleanDlg::ProtectQueueFile(std::string path) {
    const auto source = m_platform.OpenRead(path);
    if (!source) return 1;
    kov::WorkCopy work(m_platform, path);
    if (!work.IsOpen()) return 2;

    kov::BufferedReader reader(*source);
    char record[kRecordSize];
    char protectedRecord[kRecordSize];
    for (;;) {
        const std::size_t got = reader.Read(record, kRecordSize);
        if (got == 0) break;
        // A trailing piece shorter than a record is kept as it is.
        if (got < kRecordSize || record[0] == 0x1A || std::memchr(record, 0, kExaminedLength)) {
            work.Writer().Write(record, got);
            if (got == kRecordSize && record[0] == 0x1A) break;
            continue;
        }
        std::memcpy(protectedRecord, record, kRecordSize);

        if (IsCardRecord(record) && record[kKeyLetter] == ' ') {
            if (++m_nKeyIndex > 5) m_nKeyIndex = 1;
            m_pCipher->m_strCurrentKey = m_strKey[m_nKeyIndex];
            int length = static_cast<int>(kCardFieldWidth);
            while (length > 0 && IsTrailingWhiteSpace(record[kCardField + static_cast<std::size_t>(length) - 1])) --length;
            const std::string field =
                m_pCipher->Encipher(std::string_view(record + kCardField, kCardFieldWidth), length, 5, length - 8);
            std::memcpy(protectedRecord + kCardField, field.data(), field.size());
            protectedRecord[kKeyLetter] = static_cast<char>('a' + m_nKeyIndex - 1);
        }
        if (Is210Record(record) && static_cast<unsigned char>(record[kField210]) < 0x80) {
            m_pCipher->m_strCurrentKey = m_strKey[1];
            const std::string field = m_pCipher->Encipher(std::string_view(record + kField210, kField210Width),
                                                           kField210Width, 1, kField210Width);
            std::memcpy(protectedRecord + kField210, field.data(), field.size());
        }
        work.Writer().Write(protectedRecord, kRecordSize);
    }
    work.Finish();
    source->Close();
    work.ReplaceFile();
    return 0;
}
