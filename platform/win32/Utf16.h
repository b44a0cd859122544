#pragma once

#include <string>
#include <string_view>

namespace kov {

// The program speaks UTF-8; the Windows API speaks UTF-16.
std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

}  // namespace kov
