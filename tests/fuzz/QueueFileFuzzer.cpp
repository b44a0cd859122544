// A queue file of any content: processed, it keeps every byte outside the
// fields the processor changes, loses only what follows the end marker,
// gets a key letter for each key taken, and a second pass changes nothing
// and takes no key.
#include <cstdint>
#include <cstring>

#include "protect/QueueFileProtection.h"
#include "protect/QueueRecord.h"
#include "tests/fuzz/FuzzDrive.h"

namespace {

using namespace kov::queue_record;

constexpr std::size_t kRecordSize = kSize;
constexpr std::size_t kField210End = kField210 + kField210Width;

// Records up to and including the first that starts with 0x1A; all of the
// file, with its trailing piece, when none does.
std::size_t KeptLength(const std::string& file) {
    for (std::size_t at = 0; at + kRecordSize <= file.size(); at += kRecordSize)
        if (file[at] == kEndMarker) return at + kRecordSize;
    return file.size();
}

// A second pass would protect this record: the first pass enciphered a 210
// record's field into the marks of an unprotected card record.
bool IsUnprotectedCardRecord(const char* record) {
    return !std::memchr(record, 0, kExaminedLength) && IsCardRecord(record) && AwaitsProtection(record);
}

kov::KeyRotation Keys() {
    kov::KeyRotation keys;
    keys.SetKeys(kovfuzz::Drive().Settings().cardFieldKeys);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kovtest::TempDrive& drive = kovfuzz::Drive();
    const std::string original = kovfuzz::Text(data, size);
    drive.Write("QU1.QUE", original);
    kov::KeyRotation keys = Keys();
    kovfuzz::Require(kov::ProtectQueueFile(drive.Platform(), keys, "c:\\QU1.QUE").Done(), "processed");
    const std::string once = drive.Read("QU1.QUE");

    kovfuzz::Require(once.size() == KeptLength(original), "the records up to the end marker are kept");
    int stamps = 0;
    for (std::size_t at = 0; at < once.size(); ++at) {
        const std::size_t offset = at % kRecordSize;
        const bool wholeRecord = at - offset + kRecordSize <= once.size();
        if (wholeRecord && offset == kKeyLetter && once[at] != original[at]) {
            kovfuzz::Require(original[at] == ' ' && once[at] >= 'a' && once[at] <= 'e', "a key letter over a space");
            ++stamps;
        } else if (!wholeRecord || offset < kField210 || (offset >= kField210End && offset != kKeyLetter)) {
            kovfuzz::Require(once[at] == original[at], "bytes outside the card fields are kept");
        }
    }
    kovfuzz::Require(keys.index == (stamps == 0 ? 0 : (stamps - 1) % 5 + 1), "one key per stamped record");

    for (std::size_t at = 0; at + kRecordSize <= once.size(); at += kRecordSize)
        if (once[at] != '\x1a' && IsUnprotectedCardRecord(once.data() + at)) return 0;
    const int index = keys.index;
    kovfuzz::Require(kov::ProtectQueueFile(drive.Platform(), keys, "c:\\QU1.QUE").Done(), "processed again");
    kovfuzz::Require(drive.Read("QU1.QUE") == once, "a second pass changes nothing");
    kovfuzz::Require(keys.index == index, "a second pass takes no key");
    return 0;
}
