#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/FolderNames.h"
#include "platform/posix/UniqueFd.h"

namespace kov {

// How far a walk from a drive's root folder got.
enum class Reach { Reached, Missing, Link, NoPermission };

// The last component of a drive path and the opened folder that holds it.
struct Location {
    Reach reach = Reach::Missing;
    UniqueFd folder;
    std::string name;  // as it exists, in any case, else as written; empty for the root
};

// Walks drive paths folder by folder with openat, never following a link (a
// link on the way stops the walk with Reach::Link). Each name is looked up
// in the opened folder ignoring case: the exact name first, else the first
// case-insensitive match in name order (through names); a name that does not
// exist is kept as written.
//
// The folder the last walk ended in is kept, with the names that led there
// and the identity of every folder on the way, so that the next walk starts
// from where the two paths part, not from the drive's root: walking a tree
// folder after folder costs each folder a few steps, whatever its depth. The
// way up is taken through "..", and every folder left, the deepest one kept
// and the topmost one are checked to be still where they were (the folder
// above them the one recorded, their name there still leading to them); one
// moved, removed or replaced since makes the walk start again from the root.
// A folder between the topmost and the deepest kept one, moved elsewhere with
// all below it, is gone on from where it now is: as a walk from the root
// would, had the move come just after that walk passed it.
class FolderWalker {
public:
    explicit FolderWalker(FolderNames& names) : names_(names) {}

    // Where the path given by components on the drive whose root folder is
    // rootFd ends: the folder holding its last component.
    Location Locate(int rootFd, const std::vector<std::string>& components);
    // The folder the whole path names; an empty descriptor when the walk did
    // not reach it.
    UniqueFd OpenFolder(int rootFd, const std::vector<std::string>& components, Reach& reach);
    // Drops the folder kept, so the next walk starts from its root: a root
    // descriptor closed and its number given to another folder is never
    // taken for the one walked before.
    void Forget();

private:
    struct Level {
        std::string asked;  // the name as the path wrote it
        std::string found;  // the name as it exists
        dev_t device;
        ino_t node;
    };

    // Makes the kept folder the one the first count components name, and
    // how far that got.
    Reach WalkTo(int rootFd, const std::vector<std::string>& components, std::size_t count);
    void StartAtRoot(int rootFd);
    // Whether the folder at depth (1 for a child of the root) is still the
    // one recorded, in the folder recorded above it; opened on that one.
    bool StepUp(std::size_t depth);
    bool IsAt(std::size_t depth, int folderFd) const;
    // Whether the first folder below the root is still at its name there.
    bool IsInRoot(const Level& level) const;

    FolderNames& names_;
    int rootFd_ = -1;
    dev_t rootDevice_ = 0;
    ino_t rootNode_ = 0;
    UniqueFd folder_;
    std::vector<Level> levels_;
};

// Whether the entry name in the folder is a symbolic link.
bool IsLinkAt(int folderFd, const std::string& name);

struct FolderEntry {
    std::string name;
    unsigned char type;  // a dirent d_type
};

// The entries of an opened folder, "." and ".." included, in the order the
// file system returns them.
std::vector<FolderEntry> ListFolder(int folderFd);
// The same, each name and type handed to visit as it is read.
void ForEachEntry(int folderFd, const std::function<void(std::string_view name, unsigned char type)>& visit);

}  // namespace kov
