#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/PlatformWrapper.h"

namespace kovtest {

// Wraps a real platform and injects the faults a real disk cannot be made to
// show on demand: a write that fails after N bytes, a failing sync or
// replace, a crash that loses what was not synced, a clock set by the test,
// sleeps that only count. It records every write, sync, replace and folder
// sync.
class FaultyPlatform : public kov::PlatformWrapper {
public:
    explicit FaultyPlatform(kov::Platform& real) : PlatformWrapper(real) {}

    // Writes to files whose path ends with suffix fail with a full disk once
    // that many bytes went into the file.
    void FailWritesAfter(std::string pathSuffix, std::size_t bytes) {
        failWriteSuffix_ = std::move(pathSuffix);
        failWriteAfter_ = bytes;
    }
    void FailReadsOf(std::string pathSuffix) { failReadSuffix_ = std::move(pathSuffix); }
    void FailSyncsOf(std::string pathSuffix) { failSyncSuffix_ = std::move(pathSuffix); }
    void FailReplaces() { failReplace_ = true; }
    // Every folder is on a file system with this much room, as on a nearly
    // full disk that a test cannot make.
    void SetFreeSpace(kov::DiskSpace space) { freeSpace_ = space; }
    // Renames fail, as where the system cannot move the entry.
    void FailRenames() { failRename_ = true; }
    // The names that many renames give are each taken, just before, by an
    // empty file: a name no test can foresee, as a random one.
    void TakeRenameTargets(int renames) { renameTargetsToTake_ = renames; }
    // Enumerations in this folder (c:\locked) find nothing, as in a folder
    // the user may not read.
    void MakeUnreadable(std::string folder) { unreadableFolder_ = std::move(folder); }
    // Opens for reading of a file whose path ends with suffix fail once that
    // many succeeded, as when another program takes the file meanwhile.
    void FailOpenReadsAfter(std::string pathSuffix, int opens) {
        failOpenSuffix_ = std::move(pathSuffix);
        opensLeft_ = opens;
    }
    void SetNow(kov::LocalTime now) {
        now_ = now;
        fixedClock_ = true;
    }
    void SetDrives(std::vector<kov::DriveRoot> drives) {
        drives_ = std::move(drives);
        overrideDrives_ = true;
    }
    const std::vector<int>& Sleeps() const { return sleeps_; }
    const std::string& Output() const { return output_; }
    const std::string& ErrorOutput() const { return errorOutput_; }
    void SetErrorOutputIsTerminal(bool terminal) { errorTerminal_ = terminal; }

    struct Event {
        enum Kind { Write, Sync, Replace, FolderSync } kind;
        std::string path;    // the file written or synced; the work copy replaced; the folder synced
        std::string target;  // the file a replace put it in place of
    };
    const std::vector<Event>& Events() const { return events_; }

    // A crash after that many events: from then on the
    // disk is frozen (writes, syncs and replaces fail, nothing is created or
    // deleted), as nothing a killed process does afterwards reaches it.
    void CrashAfter(std::size_t events) { crashAfter_ = events; }
    bool Crashed() const { return events_.size() >= crashAfter_; }

    // After a crash: a replace whose folder was not synced after it is
    // undone (the old file is back under its name, the work copy under its
    // own), and every file this platform created, or put in place of
    // another, loses what was written to it after its last sync: what a
    // power cut does to names and data still in the system's cache.
    // hostPath maps a drive path to the host file.
    void DropUnsyncedData(const std::function<std::string(const std::string&)>& hostPath);

    kov::Opened OpenRead(const std::string& path) override;
    kov::Opened CreateWrite(const std::string& path) override;
    kov::Opened OpenAppend(const std::string& path) override;
    kov::LockOpened OpenLock(const std::string& path) override;
    std::vector<kov::FindEntry> Find(const std::string& patternPath) override;
    kov::IoStatus ListStatus(const std::string& folderPath) override;
    bool CreateFolder(const std::string& path) override { return !Crashed() && Target().CreateFolder(path); }
    bool RemoveFolder(const std::string& path) override { return !Crashed() && Target().RemoveFolder(path); }
    kov::IoStatus MakeFolderPrivate(const std::string& path) override {
        if (Crashed()) return {kov::IoStatus::Code::Other, "the machine has crashed"};
        return Target().MakeFolderPrivate(path);
    }
    kov::IoStatus DeleteFile(const std::string& path) override {
        if (Crashed()) return {kov::IoStatus::Code::Other, "the machine has crashed"};
        return Target().DeleteFile(path);
    }
    void Discard(kov::File& file) override;
    kov::IoStatus Rename(const std::string& from, const std::string& to) override;
    kov::IoStatus Replace(kov::File& workCopy, kov::File& original) override;
    void SyncFolder(const std::string& path) override;
    std::optional<kov::DiskSpace> FreeSpace(const std::string& folderPath) override {
        return freeSpace_ ? freeSpace_ : Target().FreeSpace(folderPath);
    }
    std::vector<kov::DriveRoot> Drives() override { return overrideDrives_ ? drives_ : Target().Drives(); }
    kov::LocalTime Now() override { return fixedClock_ ? now_ : Target().Now(); }
    void Sleep(int milliseconds) override { sleeps_.push_back(milliseconds); }
    kov::IoStatus WriteOutput(const std::string& text) override {
        output_ += text;
        return {};
    }
    void WriteErrorOutput(const std::string& text, kov::Priority) override { errorOutput_ += text; }
    bool ErrorOutputIsTerminal() override { return errorTerminal_; }

private:
    friend class FaultyFile;
    kov::Opened Wrap(kov::Opened opened, bool created);
    void Synced(const std::string& path, std::int64_t size);
    bool IsUnreadable(const std::string& patternPath) const;
    // Records an event; throws as a frozen disk fails once the crash is due.
    void Record(Event event);

    std::string failWriteSuffix_;
    std::size_t failWriteAfter_ = 0;
    std::string failReadSuffix_;
    std::string failSyncSuffix_;
    bool failReplace_ = false;
    std::optional<kov::DiskSpace> freeSpace_;
    bool failRename_ = false;
    int renameTargetsToTake_ = 0;
    std::string unreadableFolder_;
    std::string failOpenSuffix_;
    int opensLeft_ = 0;
    kov::LocalTime now_;
    bool fixedClock_ = false;
    std::vector<kov::DriveRoot> drives_;
    bool overrideDrives_ = false;
    std::vector<int> sleeps_;
    std::string output_;
    std::string errorOutput_;
    bool errorTerminal_ = false;
    std::vector<Event> events_;
    std::size_t crashAfter_ = SIZE_MAX;
    // For each file created here (by its folded drive path): its size at its
    // last sync.
    std::map<std::string, std::int64_t> syncedSizes_;
    struct UnsyncedReplace {
        std::string workCopy;
        std::string target;
        std::string oldContent;  // of the file the work copy took the place of
    };
    // Replaces made since their folder was last synced, in order.
    std::vector<UnsyncedReplace> unsyncedReplaces_;
};

}  // namespace kovtest
