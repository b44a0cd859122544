#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/DriveMap.h"
#include "platform/HostPlatform.h"
#include "platform/Platform.h"
#include "platform/posix/FolderWalk.h"
#include "platform/posix/UniqueFd.h"

namespace kov {

// The machine as seen through POSIX calls: drive letters come from the
// settings' drive map, each drive's folder opened once, when the platform is
// made, and every path walked from there with openat, never through a link,
// each walk going on from the folder the last one ended in;
// "exclusive" is an flock held until the file closes, a file without the
// owner's write bit is read-only, and a Linux read lease tells whether a file
// being rewritten was opened for writing meanwhile; where the file system
// gives none, a search of every process's open files tells it instead.
class PosixPlatform : public Platform {
public:
    // Whether a file opened for reading takes a read lease. The program
    // always takes them; a test goes without, to see what guards a rewrite
    // on a file system that gives none.
    enum class ReadLeases { Taken, NotTaken };

    explicit PosixPlatform(DriveMap drives, ReadLeases leases = ReadLeases::Taken);

    Opened OpenRead(const std::string& path) override;
    Opened CreateWrite(const std::string& path) override;
    Opened OpenAppend(const std::string& path) override;
    LockOpened OpenLock(const std::string& path) override;
    std::optional<FileStatus> Status(const std::string& path) override;
    bool NameFits(const std::string& path) override;
    std::vector<FindEntry> Find(const std::string& patternPath) override;
    IoStatus ListStatus(const std::string& folderPath) override;
    std::optional<FolderId> FolderIdentity(const std::string& path) override;
    std::unique_ptr<HeldFolder> HoldFolder(const std::string& path) override;
    bool CreateFolder(const std::string& path) override;
    bool RemoveFolder(const std::string& path) override;
    IoStatus MakeFolderPrivate(const std::string& path) override;
    IoStatus DeleteFile(const std::string& path) override;
    void Discard(File& file) override;
    IoStatus Rename(const std::string& from, const std::string& to) override;
    IoStatus Replace(File& workCopy, File& original) override;
    void SyncFolder(const std::string& path) override;
    std::optional<DiskSpace> FreeSpace(const std::string& folderPath) override;
    std::vector<DriveRoot> Drives() override;
    std::vector<WriterSearchNotice> TakeWriterSearchNotices() override;
    LocalTime Now() override;
    std::string HostName() override;
    void Sleep(int milliseconds) override;
    IoStatus WriteOutput(const std::string& text) override;
    void WriteErrorOutput(const std::string& text, Priority priority) override;
    bool ErrorOutputIsTerminal() override;

    // The host path behind a drive-letter path, following links; empty when
    // it has none.
    std::string HostPath(const std::string& path) const;
    // Tests: called in Replace after its last check, just before the rename,
    // with the path of the file replaced.
    void SetBeforeReplaceRename(std::function<void(const std::string&)> hook) { beforeReplaceRename_ = std::move(hook); }

private:
    friend class PosixHeldFolder;
    // A folder held by HoldFolder: the folder itself and every path below
    // it are walked from its descriptor.
    struct Held {
        char drive;
        std::vector<std::string> components;
        int folder;
    };

    std::optional<std::string> Resolve(const std::string& path) const;
    // The components of a path on a mapped drive, and that drive's folder;
    // for a path in a held folder, those after it, and the held folder.
    std::optional<std::vector<std::string>> Components(const std::string& path, int& rootFd) const;
    // The folder a path names, walked from the drive's root whatever is held.
    std::optional<FolderId> IdentityFromRoot(const std::string& path) const;
    // The folder a path names, walked as Walk walks, opened; empty when the
    // path is no folder or cannot be reached.
    UniqueFd OpenFolder(const std::string& path) const;
    Location Walk(const std::string& path) const;
    // A name in an open folder, with the folder's stamp from just before a change.
    struct NameIn {
        int folder;
        std::optional<FolderNames::Stamp> before;
        const std::string& name;
    };
    // Tells the names kept of the folders that from's entry now has to's name.
    void Renamed(const NameIn& from, const NameIn& to);
    // Keeps a notice of the file system of the file at path when it is new,
    // or less of its writers are seen than told before.
    void NoteWriterSearch(const std::string& path, dev_t device, WritersSeen seen);

    DriveMap drives_;
    ReadLeases leases_;
    std::map<char, UniqueFd> roots_;
    std::map<dev_t, WritersSeen> writersSeenTold_;
    std::vector<WriterSearchNotice> writerSearchNotices_;
    std::vector<Held> held_;
    mutable FolderNames folderNames_;
    mutable FolderWalker walker_{folderNames_};
    std::function<void(const std::string&)> beforeReplaceRename_;
};

}  // namespace kov
