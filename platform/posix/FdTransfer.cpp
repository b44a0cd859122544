/*
 * Loops over the POSIX calls, since one write or read may move fewer bytes than asked for; a call
 * interrupted by a signal is tried again.
 */
#include "platform/posix/FdTransfer.h"

#include <unistd.h>

#include <cerrno>

namespace kov {

bool WriteAllTo(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // A write that returns 0 sets no errno, so the caller is given one here.
            if (put == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool ReadAllFrom(int fd, std::string& content) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace kov
