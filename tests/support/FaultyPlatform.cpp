/*
 * Hands out FaultyFile objects in place of the real files; they report writes and syncs back to
 * the platform, whose event list decides when the crash is due. Alongside, the platform keeps the
 * last synced size of files it created and the old content of files it replaced. DropUnsyncedData
 * uses both to turn the host files into what a power cut would leave.
 */
#include "tests/support/FaultyPlatform.h"

#include <filesystem>
#include <fstream>

#include "tests/support/FileWrapper.h"
#include "util/FileError.h"
#include "util/NameCompare.h"

namespace kovtest {
namespace {

// An empty suffix matches nothing, so a fault that was not set hits no file.
bool EndsWith(const std::string& text, const std::string& suffix) {
    return !suffix.empty() && text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The folder and the name of a drive path, split at its last backslash.
std::string FolderPart(const std::string& path) { return path.substr(0, path.rfind('\\')); }
std::string NamePart(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

bool SameFolder(std::string a, std::string b) {
    for (std::string* path : {&a, &b})
        if (!path->empty() && path->back() == '\\') path->pop_back();
    return kov::EqualsIgnoreCase(a, b);
}

std::string ContentOf(kov::File& file) {
    std::string content;
    char buffer[65536];
    file.Seek(0);
    while (const std::size_t got = file.Read(buffer, sizeof buffer)) content.append(buffer, got);
    return content;
}

}  // namespace

// Takes its faults from the platform when it is opened; a fault set later does not reach a file
// already open.
class FaultyFile : public FileWrapper {
public:
    FaultyFile(FaultyPlatform& platform, std::unique_ptr<kov::File> real)
        : FileWrapper(std::move(real)),
          platform_(platform),
          writeLimit_(EndsWith(Path(), platform.failWriteSuffix_) ? platform.failWriteAfter_ : SIZE_MAX),
          failReads_(EndsWith(Path(), platform.failReadSuffix_)),
          failSyncs_(EndsWith(Path(), platform.failSyncSuffix_)) {}

    std::size_t Read(void* buffer, std::size_t size) override {
        if (failReads_) throw kov::FileError(kov::FileError::Cause::HardIO, Path());
        return FileWrapper::Read(buffer, size);
    }
    void Write(const void* data, std::size_t size) override {
        // Recorded first, so that after the crash this throws before anything reaches the disk.
        platform_.Record({FaultyPlatform::Event::Write, Path(), {}});
        // With a limit of 100 and 64 bytes written, another 64 puts in the 36 that fit and then
        // fails. The count is of bytes written through this object, not of the file's size.
        if (written_ + size > writeLimit_) {
            const std::size_t room = writeLimit_ - written_;
            FileWrapper::Write(data, room);
            written_ += room;
            throw kov::FileError(kov::FileError::Cause::DiskFull, Path());
        }
        FileWrapper::Write(data, size);
        written_ += size;
    }
    void Sync() override {
        platform_.Record({FaultyPlatform::Event::Sync, Path(), {}});
        if (failSyncs_) throw kov::FileError(kov::FileError::Cause::HardIO, Path());
        FileWrapper::Sync();
        // Noted only after the real sync, so a failed one leaves the data counted as unsynced.
        platform_.Synced(Path(), Size());
    }

private:
    FaultyPlatform& platform_;
    std::size_t writeLimit_;
    bool failReads_;
    bool failSyncs_;
    std::size_t written_ = 0;
};

void FaultyPlatform::Record(Event event) {
    // With a crash after 3 events, the third is still carried out and the fourth throws.
    if (Crashed()) throw kov::FileError(kov::FileError::Cause::HardIO, event.path, "the machine has crashed");
    events_.push_back(std::move(event));
}

kov::Opened FaultyPlatform::Wrap(kov::Opened opened, bool created) {
    if (!opened.file) return opened;
    // A new file starts with nothing synced. Files opened for reading or appending are not entered
    // here, so their earlier content is not cut off.
    if (created) syncedSizes_[kov::Folded(opened.file->Path())] = 0;
    return {std::make_unique<FaultyFile>(*this, std::move(opened.file)), {}};
}

void FaultyPlatform::Synced(const std::string& path, std::int64_t size) {
    const auto tracked = syncedSizes_.find(kov::Folded(path));
    if (tracked != syncedSizes_.end()) tracked->second = size;
}

kov::Opened FaultyPlatform::OpenRead(const std::string& path) {
    // The count goes down only for matching paths: set to 2, it lets two opens through and refuses
    // the third.
    if (EndsWith(path, failOpenSuffix_) && opensLeft_-- <= 0) return {nullptr, kov::IoStatus::Code::Held};
    return Wrap(Target().OpenRead(path), false);
}

kov::Opened FaultyPlatform::CreateWrite(const std::string& path) {
    if (Crashed()) return {nullptr, {kov::IoStatus::Code::Other, "the machine has crashed"}};
    return Wrap(Target().CreateWrite(path), true);
}

kov::Opened FaultyPlatform::OpenAppend(const std::string& path) {
    if (Crashed()) return {nullptr, {kov::IoStatus::Code::Other, "the machine has crashed"}};
    return Wrap(Target().OpenAppend(path), false);
}

kov::LockOpened FaultyPlatform::OpenLock(const std::string& path) {
    if (Crashed()) return {nullptr, {kov::IoStatus::Code::Other, "the machine has crashed"}};
    return Target().OpenLock(path);
}

kov::IoStatus FaultyPlatform::Rename(const std::string& from, const std::string& to) {
    if (Crashed()) return {kov::IoStatus::Code::Other, "the machine has crashed"};
    if (failRename_) return {kov::IoStatus::Code::Other, "the rename fails"};
    if (renameTargetsToTake_ > 0) {
        --renameTargetsToTake_;
        // The returned file is dropped at once, which closes it and leaves an empty file under the
        // new name. It comes straight from the real platform, so it is neither tracked nor
        // recorded.
        Target().CreateWrite(to);
    }
    return Target().Rename(from, to);
}

// Cuts the pattern off the path: c:\locked\*.que is looked up as c:\locked. Folders below it are
// not affected.
bool FaultyPlatform::IsUnreadable(const std::string& patternPath) const {
    const auto cut = patternPath.find_last_of('\\');
    return !unreadableFolder_.empty() && cut != std::string::npos &&
           kov::EqualsIgnoreCase(patternPath.substr(0, cut), unreadableFolder_);
}

std::vector<kov::FindEntry> FaultyPlatform::Find(const std::string& patternPath) {
    if (IsUnreadable(patternPath)) return {};
    return Target().Find(patternPath);
}

kov::IoStatus FaultyPlatform::ListStatus(const std::string& folderPath) {
    if (IsUnreadable(folderPath + "\\*")) return kov::IoStatus::Code::NoPermission;
    return Target().ListStatus(folderPath);
}

void FaultyPlatform::Discard(kov::File& file) {
    // The cast requires a file that this platform handed out, as in Replace.
    if (!Crashed()) Target().Discard(static_cast<FaultyFile&>(file).Real());
}

kov::IoStatus FaultyPlatform::Replace(kov::File& workCopy, kov::File& original) {
    const std::string workPath = workCopy.Path();
    const std::string target = original.Path();
    Record({Event::Replace, workPath, target});
    if (failReplace_) throw kov::FileError(kov::FileError::Cause::AccessDenied, target);
    kov::File& realOriginal = static_cast<FaultyFile&>(original).Real();
    // Must be read before the replace, which takes this content off the disk.
    std::string oldContent = ContentOf(realOriginal);
    kov::IoStatus replaced = Target().Replace(static_cast<FaultyFile&>(workCopy).Real(), realOriginal);
    if (!replaced.Replaced()) return replaced;
    unsyncedReplaces_.push_back({workPath, target, std::move(oldContent)});
    const auto work = syncedSizes_.find(kov::Folded(workPath));
    if (work == syncedSizes_.end()) return replaced;
    const std::int64_t synced = work->second;
    syncedSizes_.erase(work);
    // The synced size follows the file to its new name, so a later cut applies there.
    syncedSizes_[kov::Folded(target)] = synced;
    return replaced;
}

void FaultyPlatform::SyncFolder(const std::string& path) {
    Record({Event::FolderSync, path, {}});
    Target().SyncFolder(path);
    std::erase_if(unsyncedReplaces_,
                  [&](const UnsyncedReplace& replace) { return SameFolder(FolderPart(replace.target), path); });
}

void FaultyPlatform::DropUnsyncedData(const std::function<std::string(const std::string&)>& hostPath) {
    // Latest first: if a file with content A was replaced by B and then by C, undoing C brings
    // back B, and undoing B brings back A.
    for (auto replace = unsyncedReplaces_.rbegin(); replace != unsyncedReplaces_.rend(); ++replace) {
        const std::filesystem::path target = hostPath(replace->target);
        const std::filesystem::path work = target.parent_path() / NamePart(replace->workCopy);
        // Moves the new content back to the work copy's name before the old content is written
        // under the target's.
        std::filesystem::rename(target, work);
        std::ofstream(target, std::ios::binary) << replace->oldContent;
        std::filesystem::permissions(target, std::filesystem::status(work).permissions());
        const auto synced = syncedSizes_.find(kov::Folded(replace->target));
        if (synced == syncedSizes_.end()) continue;
        syncedSizes_[kov::Folded(replace->workCopy)] = synced->second;
        syncedSizes_.erase(synced);
    }
    unsyncedReplaces_.clear();
    for (const auto& [path, synced] : syncedSizes_) {
        const std::filesystem::path host = hostPath(path);
        std::error_code error;
        const auto size = std::filesystem::file_size(host, error);
        // A file of 5000 bytes with 4096 synced is cut to 4096, and one never synced to nothing. A
        // file that no longer exists sets error and is passed over.
        if (!error && static_cast<std::int64_t>(size) > synced)
            std::filesystem::resize_file(host, static_cast<std::uintmax_t>(synced));
    }
}

}  // namespace kovtest
