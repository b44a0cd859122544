#include "platform/ProgramArguments.h"

#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"

#include <shellapi.h>

namespace kov {

// Windows hands a program one UTF-16 string: split here by the system's own
// rules, each argument converted to UTF-8. main's argv would hold them in the
// ANSI code page, which loses what it cannot show.
std::vector<std::string> ProgramArguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** split = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!split) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8(split[i]));
    ::LocalFree(split);
    return arguments;
}

}  // namespace kov
