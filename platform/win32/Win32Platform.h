#pragma once

#include <optional>

#include "platform/DriveMap.h"
#include "platform/HostPlatform.h"
#include "platform/Platform.h"
#include "platform/win32/PathWalk.h"

namespace kov {

// The machine as seen through the Windows API. The drive letters are the
// machine's own; a test gives a drive map instead, so each test has a drive
// C: of its own in a folder. Names are UTF-8 here and UTF-16 at the API.
// "Exclusive" is share mode 0. Every folder on a path is opened and held
// without following a reparse point (a symbolic link or a junction), and the
// last component is opened with FILE_FLAG_OPEN_REPARSE_POINT, so a link is
// seen and refused, never followed. What the program creates gets an access
// list of SYSTEM, Administrators and the account it runs as.
class Win32Platform : public Platform {
public:
    explicit Win32Platform(DriveMap drives = {});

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
    // None ever: a file is opened without sharing it for writing, so the
    // open fails while another program has it open for writing, and no other
    // program can open it so while it is held, on every file system.
    std::vector<WriterSearchNotice> TakeWriterSearchNotices() override { return {}; }
    LocalTime Now() override;
    std::string HostName() override;
    void Sleep(int milliseconds) override;
    IoStatus WriteOutput(const std::string& text) override;
    void WriteErrorOutput(const std::string& text, Priority priority) override;
    bool ErrorOutputIsTerminal() override;

    // The host path behind a drive-letter path, following links; empty when
    // it has none.
    std::string HostPath(const std::string& path) const;

private:
    struct SplitPath {
        std::wstring root;  // the drive's host folder, ending in '\'
        std::vector<std::wstring> components;
    };
    std::optional<SplitPath> Split(const std::string& path) const;
    std::optional<std::wstring> Resolve(const std::string& path) const;
    HeldPath Walk(const std::string& path) const;

    DriveMap drives_;
};

}  // namespace kov
