#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/PlatformWrapper.h"

namespace kov {

// A platform for a run that must change nothing on the drive: everything is
// read from the real drive, nothing is written there. The scratch folder's
// files are unnamed files in the state folder, gone when the run ends, so
// members of any size are unpacked, protected and read back as in a real
// run; every other file written (a work copy, an archive's update)
// goes to a sink that only counts; a replace or delete changes nothing; the
// activity log's entries go to standard output instead.
class DryRunPlatform : public PlatformWrapper {
public:
    // stateFolder: the host folder that holds the scratch folder's files.
    DryRunPlatform(Platform& target, std::string scratchFolder, std::string logPath, std::string stateFolder);

    Opened OpenRead(const std::string& path) override;
    Opened CreateWrite(const std::string& path) override;
    Opened OpenAppend(const std::string& path) override;
    // The dry run takes no lock: it changes nothing that another run could
    // be working on.
    LockOpened OpenLock(const std::string& path) override;
    std::optional<FileStatus> Status(const std::string& path) override;
    std::vector<FindEntry> Find(const std::string& patternPath) override;
    // The scratch folder, in memory, stays where it is.
    std::unique_ptr<HeldFolder> HoldFolder(const std::string& path) override;
    bool CreateFolder(const std::string& path) override;
    bool RemoveFolder(const std::string& path) override;
    IoStatus MakeFolderPrivate(const std::string& path) override;
    IoStatus DeleteFile(const std::string& path) override;
    void Discard(File& file) override;
    IoStatus Rename(const std::string& from, const std::string& to) override;
    IoStatus Replace(File& workCopy, File& original) override;
    // Nothing was renamed on the drive, so there is nothing to force.
    void SyncFolder(const std::string&) override {}
    // The scratch folder is in memory: the room a real run would have is
    // that of the drive it would be on.
    std::optional<DiskSpace> FreeSpace(const std::string& folderPath) override;

    // Bytes that a real run would have written to files outside the scratch folder.
    std::int64_t bytesNotWritten = 0;

private:
    bool IsScratchFolder(const std::string& path) const;
    // The name of a file directly in the scratch folder, folded; empty otherwise.
    std::string ScratchName(const std::string& path) const;

    const std::string scratchFolder_;
    const std::string logPath_;
    const std::string stateFolder_;
    bool scratchExists_ = false;
    // The scratch folder's files by folded name: the name as written and the
    // file that holds the content, shared with the files open on it.
    std::map<std::string, std::pair<std::string, std::shared_ptr<File>>> scratch_;
};

}  // namespace kov
