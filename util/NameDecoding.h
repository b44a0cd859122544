#pragma once

#include <string>
#include <string_view>

namespace kov {

// How the bytes of a name are read as text.
enum class NameCoding {
    // A name from the drive: UTF-8 when the whole name is valid UTF-8, else
    // the Windows ANSI code page (windows-1252) byte by byte.
    Utf8OrAnsi,
    // A ZIP member name not marked as UTF-8: the DOS code page 437.
    DosCodePage,
};

bool IsValidUtf8(std::string_view bytes);

// The name as UTF-8 text, whatever its bytes.
std::string NameAsUtf8(std::string_view bytes, NameCoding coding);

// The bytes as printable ASCII: each byte outside 0x20-0x7E, and '%'
// itself, as %XX, so that the bytes can be told back exactly (Python's
// urllib.parse.unquote_to_bytes does).
std::string PercentEscaped(std::string_view bytes);

}  // namespace kov
