#include "util/JsonString.h"

#include "util/StringFormat.h"
#include "util/Utf8Sequence.h"

namespace kov {

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = Utf8SequenceLength(text, at);
        if (byte == '"' || byte == '\\') {
            quoted += '\\';
            quoted += text[at];
        } else if (byte < 0x20 || length == 0) {
            quoted += StringFormat("\\u%04x", byte);
        } else {
            quoted.append(text, at, length);
            at += length;
            continue;
        }
        ++at;
    }
    return quoted + "\"";
}

}  // namespace kov
