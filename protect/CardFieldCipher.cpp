#include "protect/CardFieldCipher.h"

#include <algorithm>
#include <stdexcept>

std::string CCardFieldCipher::Encipher(std::string_view source, int length, int start, int count) const {
    const auto kept = static_cast<int>(std::clamp<long long>(length, 0, static_cast<long long>(source.size())));
    std::string result(source.substr(0, static_cast<std::size_t>(kept)));
    if (count <= 0) return result;
    if (m_strCurrentKey.size() < 5) throw std::invalid_argument("card field key shorter than five characters");

    const int first = std::max(start, 1) - 1;
    const int last = std::min(start - 1 + count, kept);
    for (int position = first; position < last; ++position) {
        const auto keyByte = static_cast<unsigned char>(m_strCurrentKey[static_cast<std::size_t>((position - (start - 1)) % 5)]);
        result[static_cast<std::size_t>(position)] =
            static_cast<char>(static_cast<unsigned char>(result[static_cast<std::size_t>(position)]) ^ (0xFF ^ keyByte));
    }
    return result;
}
