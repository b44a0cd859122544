/*
 * Sets and tests a file's permission bits: private means exactly 0600, and a file that stat cannot
 * reach is not private.
 */
#include "tests/support/FileAccess.h"

#include <sys/stat.h>

namespace kovtest {

void LetEverybodyRead(const std::string& hostPath) { ::chmod(hostPath.c_str(), 0644); }

bool IsPrivateFile(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && (st.st_mode & 0777) == 0600;
}

}  // namespace kovtest
