#include "platform/posix/FileLease.h"

#include <fcntl.h>
#include <signal.h>

#include <cerrno>
#include <mutex>

namespace kov {
namespace {

// The signal a lease break is told by; set with F_SETSIG so that the handler
// learns the descriptor.
constexpr int kLeaseBreakSignal = SIGIO;

void ReleaseBrokenLease(int, siginfo_t* info, void*) {
    const int saved = errno;
    ::fcntl(info->si_fd, F_SETLEASE, F_UNLCK);
    errno = saved;
}

void HandleLeaseBreaks() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_sigaction = ReleaseBrokenLease;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(kLeaseBreakSignal, &action, nullptr);
    });
}

}  // namespace

Lease TakeReadLease(int fd) {
    HandleLeaseBreaks();
    if (::fcntl(fd, F_SETSIG, kLeaseBreakSignal) != 0) return Lease::Unavailable;
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) return Lease::Taken;
    return errno == EAGAIN ? Lease::FileOpenForWriting : Lease::Unavailable;
}

bool LeaseHeld(int fd) { return ::fcntl(fd, F_GETLEASE) == F_RDLCK; }

}  // namespace kov
