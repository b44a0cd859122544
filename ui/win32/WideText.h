#pragma once

#include <string>

namespace ui {

// The dialogs keep UTF-8; the Win32 calls take UTF-16.
std::wstring ToWide(const std::string& text);
std::string ToUtf8(const std::wstring& text);

}  // namespace ui
