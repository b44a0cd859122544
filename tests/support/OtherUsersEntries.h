#pragma once

#include <string>

namespace kovtest {

// What another user of the machine may leave on the drive, made as the host
// system makes it; false where the system, or the rights the test runs
// with, cannot make it.
bool MakePipe(const std::string& hostPath);
// Gives the file an owner the program does not trust: an unprivileged account.
bool GiveToAnotherUser(const std::string& hostPath);

}  // namespace kovtest
