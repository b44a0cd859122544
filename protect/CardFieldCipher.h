#pragma once

#include <span>
#include <string>
#include <string_view>

// Enciphers a span of a record field in place of its bytes with a five-digit
// key: each byte is XORed with the complement of the key byte at its
// position, counted from the first enciphered byte. Applying it twice with
// the same key gives the clear text back, so a key holder can recover it.
class CCardFieldCipher {
public:
    virtual ~CCardFieldCipher() = default;

    // The first length bytes of source, with the count bytes from the 1-based
    // position start enciphered under m_strCurrentKey. Spans reaching past
    // length or past source are cut there; nothing outside source is read.
    std::string Encipher(std::string_view source, int length, int start, int count) const;
    // The same over the bytes of field themselves, for a processor that
    // rewrites a record where it lies: field holds the first length bytes.
    void EncipherInPlace(std::span<char> field, int start, int count) const;

    // The key of the next call; its first five bytes are used.
    std::string m_strCurrentKey;
};
