#pragma once

#include <string>

namespace kov {

// Overwrites a secret's characters with zeros before emptying the string, so
// the text does not stay behind in memory that is later reused.
void WipeSecret(std::string& secret);

}  // namespace kov
