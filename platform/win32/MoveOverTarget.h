#pragma once

#include <string>

#include "platform/win32/UniqueHandle.h"

namespace kov {

// Writes content into file, a new file just made at temporary, flushes it
// to the disk and moves it over target in one step, so a reader sees the
// old file or the new one. On failure the temporary is removed. Returns
// ERROR_SUCCESS or the system's error code.
DWORD WriteAndMoveOverTarget(UniqueHandle file, const std::wstring& temporary, const std::string& target,
                             const std::string& content);

}  // namespace kov
