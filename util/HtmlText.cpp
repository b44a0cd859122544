/*
 * Walks the text by whole UTF-8 sequences where they are valid and by single bytes elsewhere, and
 * appends each in a form that cannot act as markup.
 */
#include "util/HtmlText.h"

#include "util/StringFormat.h"
#include "util/Utf8Sequence.h"

namespace kov {
namespace {

const char* Reference(unsigned char byte) {
    switch (byte) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: return nullptr;
    }
}

}  // namespace

std::string HtmlText(const std::string& text) {
    std::string html;
    html.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = Utf8SequenceLength(text, at);
        // Tested before the length is used: these bytes are valid one-byte sequences and would
        // otherwise be copied as they are.
        if (const char* reference = Reference(byte)) {
            html += reference;
        } else if (byte < 0x20 || byte == 0x7F) {
            html += StringFormat("\\x%02X", byte);
        } else if (length == 0) {
            html += StringFormat("&#x%02X;", byte);
        } else {
            html.append(text, at, length);
            // Skips the whole sequence, so that its continuation bytes are not judged again as
            // stray ones.
            at += length;
            continue;
        }
        ++at;
    }
    return html;
}

}  // namespace kov
