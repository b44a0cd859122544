/*
 * Converts the name to UTF-8 first and escapes afterwards, byte by byte. Bytes of multi-byte
 * characters are 0x80 or above, so they pass through unchanged.
 */
#include "util/JsonString.h"

#include "util/NameDecoding.h"
#include "util/StringFormat.h"

namespace kov {

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : NameAsUtf8(text, NameCoding::Utf8OrAnsi)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            quoted += StringFormat("\\u%04x", byte);
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace kov
