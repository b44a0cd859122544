/*
 * Passes the whole Platform interface on to one target, with arguments, results and exceptions
 * unchanged. A derived class overrides a call and still reaches the unaltered one through Target.
 * Calls the target makes on itself do not come back through the overrides: changing Status here
 * does not change what the target's own Replace sees. A new pure virtual method in Platform needs
 * a forward here too, or this class becomes abstract.
 */
#pragma once

#include "platform/HeldFolder.h"
#include "platform/Platform.h"

namespace kov {

// Forwards every call to another platform, so a test double overrides only
// the calls it changes.
class PlatformWrapper : public Platform {
public:
    // Keeps a reference only: the target must outlive the wrapper, which never deletes it.
    explicit PlatformWrapper(Platform& target) : target_(target) {}

    Platform& Target() { return target_; }

    Opened OpenRead(const std::string& path) override { return target_.OpenRead(path); }
    Opened CreateWrite(const std::string& path) override { return target_.CreateWrite(path); }
    Opened OpenAppend(const std::string& path) override { return target_.OpenAppend(path); }
    LockOpened OpenLock(const std::string& path) override { return target_.OpenLock(path); }
    std::optional<FileStatus> Status(const std::string& path) override { return target_.Status(path); }
    bool NameFits(const std::string& path) override { return target_.NameFits(path); }
    std::vector<FindEntry> Find(const std::string& patternPath) override { return target_.Find(patternPath); }
    IoStatus ListStatus(const std::string& folderPath) override { return target_.ListStatus(folderPath); }
    std::optional<FolderId> FolderIdentity(const std::string& path) override { return target_.FolderIdentity(path); }
    // Destroying the returned pointer needs the full HeldFolder type, which Platform.h only
    // declares; hence the include of HeldFolder.h.
    std::unique_ptr<HeldFolder> HoldFolder(const std::string& path) override { return target_.HoldFolder(path); }
    bool CreateFolder(const std::string& path) override { return target_.CreateFolder(path); }
    bool RemoveFolder(const std::string& path) override { return target_.RemoveFolder(path); }
    IoStatus MakeFolderPrivate(const std::string& path) override { return target_.MakeFolderPrivate(path); }
    IoStatus DeleteFile(const std::string& path) override { return target_.DeleteFile(path); }
    void Discard(File& file) override { target_.Discard(file); }
    IoStatus Rename(const std::string& from, const std::string& to) override { return target_.Rename(from, to); }
    // The target gets the very File objects the caller holds: a double that hands out its own File
    // type must reckon with them arriving here and in Discard.
    IoStatus Replace(File& workCopy, File& original) override { return target_.Replace(workCopy, original); }
    void SyncFolder(const std::string& path) override { target_.SyncFolder(path); }
    std::optional<DiskSpace> FreeSpace(const std::string& folderPath) override {
        return target_.FreeSpace(folderPath);
    }
    std::vector<DriveRoot> Drives() override { return target_.Drives(); }
    std::vector<WriterSearchNotice> TakeWriterSearchNotices() override { return target_.TakeWriterSearchNotices(); }
    LocalTime Now() override { return target_.Now(); }
    std::string HostName() override { return target_.HostName(); }
    void Sleep(int milliseconds) override { target_.Sleep(milliseconds); }
    IoStatus WriteOutput(const std::string& text) override { return target_.WriteOutput(text); }
    // No default priority here: a call through a Platform reference gets Error, one through a
    // PlatformWrapper must name it.
    void WriteErrorOutput(const std::string& text, Priority priority) override {
        target_.WriteErrorOutput(text, priority);
    }
    bool ErrorOutputIsTerminal() override { return target_.ErrorOutputIsTerminal(); }

private:
    Platform& target_;
};

}  // namespace kov
