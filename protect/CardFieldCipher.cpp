/*
 * XORs a span of bytes with a repeating five-byte key; the copying form trims its source and runs
 * the in-place form on that copy, so both give the same bytes.
 */
#include "protect/CardFieldCipher.h"

#include <algorithm>
#include <stdexcept>

std::string CCardFieldCipher::Encipher(std::string_view source, int length, int start, int count) const {
    const auto kept = static_cast<int>(std::clamp<long long>(length, 0, static_cast<long long>(source.size())));
    std::string result(source.substr(0, static_cast<std::size_t>(kept)));
    EncipherInPlace(result, start, count);
    return result;
}

void CCardFieldCipher::EncipherInPlace(std::span<char> field, int start, int count) const {
    if (count <= 0) return;
    if (m_strCurrentKey.size() < 5) throw std::invalid_argument("card field key shorter than five characters");

    const int kept = static_cast<int>(field.size());
    const int first = std::max(start, 1) - 1;
    const int last = std::min(start - 1 + count, kept);
    // Positions before the field still use up key bytes: start -1 with count 5 gives first 0 and
    // last 3 at most, and the key begins at index 2.
    std::size_t keyPosition = static_cast<std::size_t>((first - (start - 1)) % 5);
    for (int position = first; position < last; ++position) {
        const auto keyByte = static_cast<unsigned char>(m_strCurrentKey[keyPosition]);
        char& byte = field[static_cast<std::size_t>(position)];
        byte = static_cast<char>(static_cast<unsigned char>(byte) ^ (0xFF ^ keyByte));
        keyPosition = keyPosition == 4 ? 0 : keyPosition + 1;
    }
}
