/*
 * Masks the card numbers in a name, then copies it byte by byte with its control bytes written as
 * escapes.
 */
#include "log/EscapedName.h"

#include "util/CardNumberMask.h"

namespace kov {

std::string EscapedName(const std::string& name) {
    static const char* const kHexDigits = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(name.size());
    for (const char c : MaskedCardNumbers(name)) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control byte.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            escaped += c;
            continue;
        }
        switch (byte) {
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        default:
            escaped += "\\x";
            escaped += kHexDigits[byte >> 4];
            escaped += kHexDigits[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace kov
