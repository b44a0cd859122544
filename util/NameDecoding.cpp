/*
 * Turns the raw bytes of a name into text that can be shown or stored. NameAsUtf8 returns valid
 * UTF-8 unchanged if the coding allows it; otherwise each byte becomes a code point through
 * CharacterOf and is written out by AppendUtf8. PercentEscaped interprets no coding and keeps the
 * exact bytes recoverable.
 */
#include "util/NameDecoding.h"

#include <cstdint>

#include "util/Utf8Sequence.h"

namespace kov {
namespace {

// The characters of bytes 0x80-0x9F in windows-1252; the five bytes it
// leaves unassigned stand for the control character of their own number,
// as Windows converts them.
constexpr std::uint16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The characters of bytes 0x80-0xFF in code page 437.
constexpr std::uint16_t kCodePage437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Both code pages share ASCII below 0x80, and the tables start at that byte. Byte 0x80 gives
// 0x20AC in windows-1252 and 0x00C7 in code page 437. From 0xA0 up, windows-1252 agrees with
// Latin-1, where the byte is its own code point.
std::uint16_t CharacterOf(unsigned char byte, NameCoding coding) {
    if (byte < 0x80) return byte;
    if (coding == NameCoding::DosCodePage) return kCodePage437[byte - 0x80];
    return byte < 0xA0 ? kWindows1252[byte - 0x80] : byte;
}

// Three bytes are enough for any 16-bit character. For example, 0xE9 is written as C3 A9, and
// 0x20AC as E2 82 AC.
void AppendUtf8(std::string& text, std::uint16_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, at);
        // Must come before the step forward, since adding a length of 0 would repeat the same byte
        // forever. An empty name counts as valid.
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string NameAsUtf8(std::string_view bytes, NameCoding coding) {
    // The name is judged as a whole: with one stray byte in it, even a valid pair such as C3 A9 is
    // read as two separate characters. DosCodePage skips the test, so valid UTF-8 is still
    // converted there.
    if (coding == NameCoding::Utf8OrAnsi && IsValidUtf8(bytes)) return std::string(bytes);
    std::string text;
    // Only a first estimate; characters of three bytes can make the string grow beyond it.
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) AppendUtf8(text, CharacterOf(static_cast<unsigned char>(c), coding));
    return text;
}

std::string PercentEscaped(std::string_view bytes) {
    static const char* const kHexDigits = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // '%' is escaped too, so a name holding the literal text %41 becomes %2541 and is not
        // mistaken for an escaped "A".
        if (byte >= 0x20 && byte <= 0x7E && byte != '%') {
            escaped += c;
            continue;
        }
        escaped += '%';
        escaped += kHexDigits[byte >> 4];
        escaped += kHexDigits[byte & 0x0F];
    }
    return escaped;
}

}  // namespace kov
