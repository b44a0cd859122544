/*
 * Mounts a tmpfs on a folder whose name carries the process id, so that test processes running
 * side by side do not share one. When the mount fails, the plain folder stays until the
 * destructor.
 */
#include "tests/support/Tmpfs.h"

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>

namespace kovtest {

namespace fs = std::filesystem;

Tmpfs::Tmpfs(const std::string& name, const std::string& size)
    : root_((fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))).string()) {
    fs::create_directories(root_);
    mounted_ = ::mount("tmpfs", root_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
}

Tmpfs::~Tmpfs() {
    // Must come before remove_all, since a mount point cannot be removed; MNT_DETACH works even
    // while files in it are open.
    if (mounted_) ::umount2(root_.c_str(), MNT_DETACH);
    fs::remove_all(root_);
}

}  // namespace kovtest
