/*
 * Rewrites a queue file chunk by chunk: records are read into one buffer, changed in place there,
 * and written from the same buffer to the work copy, which takes the file's place at the end. The
 * key rotation belongs to the caller and moves on with each card record enciphered, so the order
 * of the records decides their keys.
 */
#include "protect/QueueFileProtection.h"

#include <cstring>

#include "platform/BufferedReader.h"
#include "platform/WorkCopy.h"
#include "protect/QueueRecord.h"
#include "util/IoBuffer.h"

namespace kov {
namespace {

using namespace queue_record;

constexpr std::size_t kChunkRecords = 8192;  // records read and written at a time

bool IsTrailingWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Protects one whole record in place. Both rules read the record as it was
// read: a record of both kinds gets the 210 rule over the clear card field.
// False when the record stays as it was.
bool ProtectRecord(char* record, KeyRotation& keys) {
    // A zero byte among the first 122 bytes leaves the record as it was, whatever its kind.
    if (std::memchr(record, 0, kExaminedLength)) return false;
    const bool cardRule = IsCardRecord(record) && AwaitsProtection(record);
    // A first byte of 0x80 or above counts as already enciphered. The cast matters because a
    // signed char would be below 0x80 for every value.
    const bool rule210 = Is210Record(record) && static_cast<unsigned char>(record[kField210]) < 0x80;
    char clear210[kField210Width];
    // The 210 field (bytes 29 to 88) covers the whole card field (45 to 60), so its clear text is
    // saved before the card rule changes it.
    if (rule210) std::memcpy(clear210, record + kField210, kField210Width);

    if (cardRule) {
        const char keyLetter = keys.Advance();
        // Trailing white space is not part of the number: 16 digits pass a last argument of 8
        // below, 13 digits and three spaces pass 5.
        int length = static_cast<int>(kCardFieldWidth);
        while (length > 0 && IsTrailingWhiteSpace(record[kCardField + static_cast<std::size_t>(length) - 1])) --length;
        keys.cipher->EncipherInPlace(std::span(record + kCardField, static_cast<std::size_t>(length)), 5, length - 8);
        record[kKeyLetter] = keyLetter;
    }
    if (rule210) {
        keys.Use(1);
        // Takes back the card rule's change, so the field is not enciphered twice where the two
        // overlap. The key letter at byte 121 lies outside it and stays.
        std::memcpy(record + kField210, clear210, kField210Width);
        keys.cipher->EncipherInPlace(std::span(record + kField210, kField210Width), 1,
                                     static_cast<int>(kField210Width));
    }
    return cardRule || rule210;
}

}  // namespace

ProcessResult ProtectQueueFile(Platform& platform, KeyRotation& keys, const std::string& path,
                               QueueFileChanges* changes, const SpaceReserve& reserve) {
    const Opened source = platform.OpenRead(path);
    if (!source.file) return {ProcessResult::Ending::NotOpened, source.status};
    WorkCopy work(platform, *source.file, reserve);
    if (!work.IsOpen()) return {ProcessResult::Ending::NoWorkCopy, work.CreateStatus()};

    BufferedReader reader(*source.file);
    // A whole number of records (8192 x 128 = 1,048,576 bytes), so no record is split between two
    // full chunks.
    IoBuffer chunk(kChunkRecords * kSize);
    QueueFileChanges made;
    made.sizeBefore = source.file->Size();
    bool ended = false;
    while (!ended) {
        const std::size_t got = reader.Read(chunk.Data(), chunk.Size());
        std::size_t keep = got;
        for (std::size_t offset = 0; offset + kSize <= got; offset += kSize) {
            char* record = chunk.Data() + offset;
            if (record[0] == kEndMarker) {
                // The marker record is itself written: found at offset 256, it keeps 384 bytes of
                // this chunk.
                keep = offset + kSize;
                break;
            }
            if (ProtectRecord(record, keys)) ++made.records;
        }
        work.Writer().Write(chunk.Data(), keep);
        made.sizeAfter += static_cast<std::int64_t>(keep);
        ended = keep < chunk.Size();
    }
    work.Finish();
    // Filled before the replace, so the caller gets the counts even when the result is not Done;
    // the early returns above leave changes untouched.
    if (changes) *changes = made;
    return ReplaceResult(work.ReplaceFile());
}

}  // namespace kov
