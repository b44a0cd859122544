#pragma once

#include <string_view>

namespace kov {

// Matches a file name against a pattern as the Windows file search does:
// letters ignore case, '*' is any run, '?' one character, a run of '?' before
// a dot or at the end may match fewer, and a trailing ".*" also matches a name
// without an extension ("*.*" matches every name).
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace kov
