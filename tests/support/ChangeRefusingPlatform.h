#pragma once

#include <string>

#include "platform/PlatformWrapper.h"

namespace kovtest {

// Stands between a run that must change nothing and the real drive: every
// call that would change the drive (a create, an append, a lock, a delete,
// a rename, a replace, a folder created, removed or made private) fails the
// test, naming the call and the path, and is refused, so the drive stays as
// it was whatever the run above does.
class ChangeRefusingPlatform : public kov::PlatformWrapper {
public:
    explicit ChangeRefusingPlatform(kov::Platform& real) : PlatformWrapper(real) {}

    kov::Opened CreateWrite(const std::string& path) override;
    kov::Opened OpenAppend(const std::string& path) override;
    kov::LockOpened OpenLock(const std::string& path) override;
    bool CreateFolder(const std::string& path) override;
    bool RemoveFolder(const std::string& path) override;
    kov::IoStatus MakeFolderPrivate(const std::string& path) override;
    kov::IoStatus DeleteFile(const std::string& path) override;
    kov::IoStatus Rename(const std::string& from, const std::string& to) override;
    kov::IoStatus Replace(kov::File& workCopy, kov::File& original) override;
};

}  // namespace kovtest
