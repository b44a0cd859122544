/*
 * Makes a named pipe, and as root gives an entry to the user nobody; lchown changes a link itself,
 * not its target.
 */
#include "tests/support/OtherUsersEntries.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kovtest {

bool MakePipe(const std::string& hostPath) { return ::mkfifo(hostPath.c_str(), 0666) == 0; }

bool GiveToAnotherUser(const std::string& hostPath) {
    const passwd* nobody = ::getpwnam("nobody");
    return ::geteuid() == 0 && nobody && ::lchown(hostPath.c_str(), nobody->pw_uid, nobody->pw_gid) == 0;
}

}  // namespace kovtest
