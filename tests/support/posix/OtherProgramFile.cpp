/*
 * Forks a child that opens a file as a second program would and keeps it open until told to write.
 * One byte through opened_ tells the constructor whether the open worked; one byte through go_
 * makes the child write its record and exit. WriteAndEnd is for one call, because it waits for the
 * child's end.
 */
#include "tests/support/OtherProgramFile.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace kovtest {

OtherProgramFile::OtherProgramFile(const std::string& host, int flags, std::string record) {
    if (::pipe(opened_) != 0 || ::pipe(go_) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(opened_[0]);
        ::close(go_[1]);
        const int fd = ::open(host.c_str(), flags);
        char byte = fd >= 0 ? 'o' : 'x';
        // When the other side closes go_ without sending, the read returns 0 and the child exits
        // without writing.
        if (::write(opened_[1], &byte, 1) != 1 || ::read(go_[0], &byte, 1) != 1) ::_exit(1);
        const bool wrote = ::write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
        ::_exit(wrote && ::close(fd) == 0 ? 0 : 1);
    }
    // Only the process keeps the ends it uses: it learns the end when this
    // one closes its end of go_.
    ::close(std::exchange(opened_[1], -1));
    ::close(std::exchange(go_[0], -1));
    char byte = 0;
    if (::read(opened_[0], &byte, 1) != 1 || byte != 'o') throw std::runtime_error("the other program could not open");
}

bool OtherProgramFile::WriteAndEnd() {
    const char go = 'g';
    int status = 0;
    return ::write(go_[1], &go, 1) == 1 && ::waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

OtherProgramFile::~OtherProgramFile() {
    // Closing go_[1] ends a child still waiting in its read; without that the wait below would not
    // return.
    for (int fd : {opened_[0], opened_[1], go_[0], go_[1]}) ::close(fd);
    ::waitpid(pid_, nullptr, 0);
}

}  // namespace kovtest
