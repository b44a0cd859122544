/*
 * Converts between UTF-8 and the UTF-16 of the Win32 calls, in each direction with one call that
 * measures and one that fills.
 */
#include "ui/win32/WideText.h"

#include "ui/win32/WindowsApi.h"

namespace ui {

std::wstring ToWide(const std::string& text) {
    // The conversion call treats a length of 0 as an error.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // With an explicit length no terminator is counted: the two bytes of "é" give a size of 1.
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string ToUtf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::string narrow(
        static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), static_cast<int>(narrow.size()), nullptr,
                        nullptr);
    return narrow;
}

}  // namespace ui
