#pragma once

#include <string>
#include <utility>

#include "platform/Platform.h"

namespace kov {

// A folder the platform holds open (Platform::HoldFolder), so that what is
// done under its path stays in this folder: on POSIX every path below it is
// reached through the held descriptor, wherever another user renames the
// folder; on Windows the folder cannot be renamed or removed while held.
// Letting go of it (destroying it) ends that.
class HeldFolder {
public:
    HeldFolder(std::string path, FolderId identity) : path_(std::move(path)), identity_(identity) {}
    virtual ~HeldFolder() = default;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    const std::string& Path() const { return path_; }
    FolderId Identity() const { return identity_; }
    // Whether its path, walked from the drive's root, still leads to this
    // folder.
    virtual bool AtItsPath() = 0;

private:
    std::string path_;
    FolderId identity_;
};

}  // namespace kov
