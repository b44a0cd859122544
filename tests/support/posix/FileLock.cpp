/*
 * Holds an exclusive flock on an existing file until the destructor closes the descriptor. LOCK_NB
 * makes a lock held elsewhere throw at once instead of waiting.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/TempDrive.h"

namespace kovtest {

FileLock::FileLock(const std::string& hostPath) : held_(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (held_ < 0 || ::flock(static_cast<int>(held_), LOCK_EX | LOCK_NB) != 0)
        throw std::runtime_error("cannot lock " + hostPath);
}

FileLock::~FileLock() { ::close(static_cast<int>(held_)); }

}  // namespace kovtest
