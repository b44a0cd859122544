#pragma once

#include <string>

namespace kovtest {

// Lets everybody read the file, as a settings file must never be.
void LetEverybodyRead(const std::string& hostPath);

// True when only those the program trusts may read or write the file: its
// owner on POSIX (mode 0600), SYSTEM and Administrators on Windows.
bool IsPrivateFile(const std::string& hostPath);

}  // namespace kovtest
