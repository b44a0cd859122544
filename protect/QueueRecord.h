#pragma once

#include <cstddef>
#include <cstring>

namespace kov {

// The layout of a POS queue file: fixed 128-byte records, the first record
// starting with 0x1A ends the file. The processor that enciphers the card
// data, the proof scan that reads it back and the tests all take the layout
// from here.
namespace queue_record {

inline constexpr std::size_t kSize = 128;
inline constexpr char kEndMarker = 0x1A;
// Bytes 0..121 hold every field that is read or changed.
inline constexpr std::size_t kExaminedLength = 122;
inline constexpr std::size_t kRecordKind = 8;        // '1' on a card record
inline constexpr std::size_t kTransactionCode = 17;  // "210" on a 210 record
inline constexpr std::size_t kCardMarker = 30;       // "9210" on a card record
inline constexpr std::size_t kCardField = 45;
inline constexpr std::size_t kCardFieldWidth = 16;
inline constexpr std::size_t kField210 = 29;
inline constexpr std::size_t kField210Width = 60;
// The protection mark of a card record: a space until it is protected, then
// the letter of the key it was enciphered with, 'a' for key 1 to 'e' for 5.
inline constexpr std::size_t kKeyLetter = 121;

inline bool IsCardRecord(const char* record) {
    return record[kRecordKind] == '1' && std::memcmp(record + kCardMarker, "9210", 4) == 0;
}

inline bool Is210Record(const char* record) { return std::memcmp(record + kTransactionCode, "210", 3) == 0; }

// A card record the processor enciphers: its mark is still a space. A record
// with any other mark is left as it is.
inline bool AwaitsProtection(const char* record) { return record[kKeyLetter] == ' '; }

// A card record whose mark names one of the five keys: its card field was
// enciphered. A record with any other mark (a space, or a byte the processor
// never writes) holds its card field as the POS wrote it.
inline bool IsMarkedProtected(const char* record) { return record[kKeyLetter] >= 'a' && record[kKeyLetter] <= 'e'; }

// The key letter of key 1 to 5.
inline char KeyLetter(int key) { return static_cast<char>('a' + key - 1); }

}  // namespace queue_record
}  // namespace kov
