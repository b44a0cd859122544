#include "platform/Environment.h"

#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"

namespace kov {

// Asked with too small a room, Windows tells the room the value needs; the
// value may grow between two calls, so until it fits.
std::string EnvironmentVariable(const std::string& name) {
    const std::wstring wideName = Utf16(name);
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD room = static_cast<DWORD>(value.size());
        const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), room);
        if (length < value.size()) {
            value.resize(length);
            return Utf8(value);
        }
        value.resize(length);
    }
}

}  // namespace kov
