/*
 * Reads a secret from the console with echo off, or a plain line from standard input when that is
 * a pipe or file, in which case no prompt is shown.
 */
#include "platform/Terminal.h"

#include <iostream>

#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"

namespace kov {
namespace {

// Reads one line typed at the console, with echo off; empty at its end.
std::optional<std::string> ReadConsoleLine(HANDLE input) {
    DWORD saved = 0;
    ::GetConsoleMode(input, &saved);
    ::SetConsoleMode(input, (saved | ENABLE_LINE_INPUT) & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    // Collected in UTF-16 and converted once at the end, because a character may arrive as two
    // units.
    std::wstring line;
    bool ended = false;
    for (;;) {
        wchar_t c = 0;
        DWORD got = 0;
        if (!::ReadConsoleW(input, &c, 1, &got, nullptr) || got == 0) {
            ended = true;
            break;
        }
        if (c == L'\n') break;
        if (c != L'\r') line += c;
    }
    ::SetConsoleMode(input, saved);
    std::cerr << "\n";
    // Input that ends after some text still counts as a line; an empty line gives "", not nullopt.
    if (ended && line.empty()) return std::nullopt;
    return Utf8(line);
}

}  // namespace

bool StandardInputIsTerminal() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

std::optional<std::string> ReadSecretLine(const std::string& prompt) {
    if (StandardInputIsTerminal()) {
        std::cerr << prompt << std::flush;
        return ReadConsoleLine(::GetStdHandle(STD_INPUT_HANDLE));
    }
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace kov
