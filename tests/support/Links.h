#pragma once

#include <string>

namespace kovtest {

// A link at host path link to the host file or folder target, as the host
// system makes one (a symbolic link; on Windows a reparse point). False
// where the system makes none: Wine says it made a reparse point and makes
// nothing.
bool MakeFileLink(const std::string& link, const std::string& target);
bool MakeFolderLink(const std::string& link, const std::string& target);

}  // namespace kovtest
