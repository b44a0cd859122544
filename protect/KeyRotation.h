#pragma once

#include <array>
#include <memory>
#include <string>

#include "protect/CardFieldCipher.h"

namespace kov {

// The five card field keys taken in turn, one per protected card record,
// over the whole run: the rotation carries across files and jobs.
struct KeyRotation {
    // Entries 1 to 5 hold the keys; entry 0 stays empty, since the index
    // counts from 1.
    std::string keys[6];
    // 0 before the first use, then 1 to 5.
    int index = 0;
    std::unique_ptr<CCardFieldCipher> cipher = std::make_unique<CCardFieldCipher>();

    void SetKeys(const std::array<std::string, 5>& cardFieldKeys) {
        for (int i = 1; i <= 5; ++i) keys[i] = cardFieldKeys[static_cast<std::size_t>(i - 1)];
    }
    // Takes the next key into the cipher; returns its letter, 'a' to 'e'.
    char Advance() {
        if (++index > 5) index = 1;
        cipher->m_strCurrentKey = keys[index];
        return static_cast<char>('a' + index - 1);
    }
    // Takes key number (1 to 5) into the cipher without moving the rotation.
    void Use(int number) { cipher->m_strCurrentKey = keys[number]; }
};

}  // namespace kov
