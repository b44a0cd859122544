/*
 * Makes a chain of nested folders, each named "d", with chosen files at chosen levels, and takes
 * it down again. Both directions go step by step through folder descriptors, so no call is given
 * the long path of the whole tree. The constructor and the destructor look files up by level in
 * the same map, where level 1 is the first "d" below the host folder.
 */
#include "tests/support/DeepTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace kovtest {
namespace {

int OpenFolder(int at, const char* name) {
    const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(std::string("cannot open a folder of the deep tree: ") + name);
    return fd;
}

}  // namespace

DeepTree::DeepTree(const std::string& hostFolder, int depth,
                   const std::map<int, std::pair<std::string, std::string>>& files)
    : hostFolder_(hostFolder), depth_(depth), files_(files) {
    int folder = OpenFolder(AT_FDCWD, hostFolder.c_str());
    for (int level = 1; level <= depth; ++level) {
        if (::mkdirat(folder, "d", 0755) != 0) throw std::runtime_error("cannot make a folder of the deep tree");
        const int next = OpenFolder(folder, "d");
        ::close(folder);
        // The folder above is already closed, so the number of open descriptors does not grow with
        // the depth.
        folder = next;
        const auto file = files.find(level);
        if (file == files.end()) continue;
        const int fd = ::openat(folder, file->second.first.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const std::string& content = file->second.second;
        // A short write counts as a failure too.
        const bool written = fd >= 0 && ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
        if (fd >= 0) ::close(fd);
        if (!written) throw std::runtime_error("cannot write a file of the deep tree");
    }
    ::close(folder);
}

DeepTree::~DeepTree() {
    int folder = ::openat(AT_FDCWD, hostFolder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int reached = 0;
    while (folder >= 0 && reached < depth_) {
        const int next = ::openat(folder, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // The tree may be shallower than depth_; reached then holds the level really found, and
        // the removal starts there.
        if (next < 0) break;
        ::close(folder);
        folder = next;
        ++reached;
    }
    // Goes from the bottom up, as only an empty folder can be removed. At reached = 2 the file of
    // level 2 goes first, then ".." leads to level 1 and "d" is removed from there. The host
    // folder itself stays.
    for (; folder >= 0 && reached > 0; --reached) {
        const auto file = files_.find(reached);
        if (file != files_.end()) ::unlinkat(folder, file->second.first.c_str(), 0);
        // The parent is opened through the folder, so this must come before the folder is closed.
        const int parent = ::openat(folder, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = parent;
        if (folder >= 0) ::unlinkat(folder, "d", AT_REMOVEDIR);
    }
    if (folder >= 0) ::close(folder);
}

// Adds one backslash and "d" for each level: top "c:\t" with depth 2 gives "c:\t\d\d", and depth 0
// gives top itself.
std::string DeepTree::PathAt(const std::string& top, int depth) {
    std::string path = top;
    for (int level = 0; level < depth; ++level) path += "\\d";
    return path;
}

}  // namespace kovtest
