#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/PlatformWrapper.h"

namespace kov {

// A platform for a run that must change nothing on the drive: everything is
// read from the real drive, nothing is written there. What the run writes
// (the scratch folder's files, work copies, archives rewritten) goes to
// unnamed files in the state folder, gone when the run ends, so files of
// any size are processed as in a real run; a file replaced is read from
// then on with the content the run gave it, so that a scan after the dry
// run sees the drive as the real run would leave it. Every change the real
// run would make to the drive (a delete, a folder removed, a rename) is
// told on standard output and then seen as made. The activity log's
// entries go to standard output too.
class DryRunPlatform : public PlatformWrapper {
public:
    // stateFolder: the host folder that holds the files written.
    // shownName: a name from the drive as the output shows it.
    DryRunPlatform(Platform& target, std::string scratchFolder, std::string logPath, std::string stateFolder,
                   std::function<std::string(const std::string&)> shownName);

    Opened OpenRead(const std::string& path) override;
    Opened CreateWrite(const std::string& path) override;
    Opened OpenAppend(const std::string& path) override;
    // The dry run takes no lock: it changes nothing that another run could
    // be working on. What a real run would find at the lock's name in place
    // of a lock is told, for the run to move it aside.
    LockOpened OpenLock(const std::string& path) override;
    std::optional<FileStatus> Status(const std::string& path) override;
    std::vector<FindEntry> Find(const std::string& patternPath) override;
    IoStatus ListStatus(const std::string& folderPath) override;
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
    // The files written are in the state folder: the room a real run would
    // have is that of the drive they would be on.
    std::optional<DiskSpace> FreeSpace(const std::string& folderPath) override;

private:
    bool IsScratchFolder(const std::string& path) const;
    // The name of a file directly in the scratch folder, folded; empty otherwise.
    std::string ScratchName(const std::string& path) const;
    // Gone from the drive as the real run would have left it so far.
    bool Gone(const std::string& path) const;
    void Tell(const std::string& line);

    const std::string scratchFolder_;
    const std::string logPath_;
    const std::string stateFolder_;
    const std::function<std::string(const std::string&)> shownName_;
    // The scratch folder as the drive has it at the start, and whether the
    // run has it now.
    bool scratchOnDrive_;
    bool scratchExists_;
    // The scratch folder's files the run wrote, by folded name: the name as
    // written and the file that holds the content, shared with the files
    // open on it.
    std::map<std::string, std::pair<std::string, std::shared_ptr<File>>> scratch_;
    // Other files written (work copies), by folded path.
    std::map<std::string, std::shared_ptr<File>> written_;
    // The content of the files the work copies replaced, one after another
    // in one file, and where each one is there (start, size), by folded path.
    std::shared_ptr<File> replacedFiles_;
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> replaced_;
    // The drive's entries the run would have deleted, renamed or removed, by folded path.
    std::set<std::string> gone_;
};

}  // namespace kov
