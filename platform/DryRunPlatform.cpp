/*
 * Lets a run go through its steps while its changes are only recorded. New content goes to unnamed
 * state files, found through written_, or through scratch_ for files in the scratch folder, until
 * Replace makes it the content of the original. Paths deleted or renamed are entered in gone_, and
 * later lookups treat them as missing. Reads are answered from this record first and from the
 * target platform otherwise. Log entries, and what would happen to files and folders on the drive,
 * go to the target's standard output.
 */
#include "platform/DryRunPlatform.h"

#include <algorithm>

#include "platform/KeptFiles.h"
#include "util/FileError.h"
#include "util/IoBuffer.h"
#include "util/NameCompare.h"
#include "util/Wildcard.h"

namespace kov {
namespace {

constexpr std::size_t kCopyBlock = 1 << 16;

// A file the run wrote as one open of it sees it: a position of its own in
// the content kept, which other opens may share. A file replaced is a piece
// of the one file that keeps them all: it starts at start and has size
// bytes; it is only read.
class WrittenFile : public File {
public:
    // Without a size the file ends where its content ends, so it can grow; with one, reads stop at
    // that many bytes after start.
    WrittenFile(std::string path, std::shared_ptr<File> content, std::int64_t start = 0,
                std::optional<std::int64_t> size = std::nullopt)
        : path_(std::move(path)), content_(std::move(content)), start_(start), size_(size) {}

    std::size_t Read(void* buffer, std::size_t size) override {
        if (size_) {
            // A position past the end gives 0 here; a negative rest would turn into a huge size in
            // the cast. With a size of 100 and the position at 90, a read of 64 bytes is cut to
            // 10.
            const std::int64_t left = std::max<std::int64_t>(*size_ - position_, 0);
            size = static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(size)));
        }
        if (size == 0) return 0;
        // The content has one position for all the opens that share it, so it is set anew before
        // each read and write.
        content_->Seek(start_ + position_);
        const std::size_t got = content_->Read(buffer, size);
        position_ += static_cast<std::int64_t>(got);
        return got;
    }
    void Write(const void* data, std::size_t size) override {
        content_->Seek(start_ + position_);
        content_->Write(data, size);
        position_ += static_cast<std::int64_t>(size);
    }
    void Seek(std::int64_t offset) override { position_ = offset; }
    std::int64_t Size() override { return size_ ? *size_ : content_->Size(); }
    // The content lives only as long as the run.
    void Sync() override {}
    // The content stays open, since the tables and other opens may still use it.
    void Close() override {}
    const std::string& Path() const override { return path_; }

private:
    std::string path_;
    std::shared_ptr<File> content_;
    std::int64_t start_;
    std::optional<std::int64_t> size_;
    std::int64_t position_ = 0;
};

// A file written nowhere: a lock that locks nothing, since the dry run
// changes nothing another run works on; a file appended to other than the log.
class NowhereFile : public File {
public:
    explicit NowhereFile(std::string path) : path_(std::move(path)) {}

    std::size_t Read(void*, std::size_t) override { return 0; }
    void Write(const void*, std::size_t) override {}
    void Seek(std::int64_t) override {}
    std::int64_t Size() override { return 0; }
    void Sync() override {}
    void Close() override {}
    const std::string& Path() const override { return path_; }

private:
    std::string path_;
};

// The activity log: each entry goes to standard output.
class OutputFile : public File {
public:
    OutputFile(std::string path, Platform& target) : path_(std::move(path)), target_(target) {}

    std::size_t Read(void*, std::size_t) override { return 0; }
    void Write(const void* data, std::size_t size) override {
        target_.WriteOutput(std::string(static_cast<const char*>(data), size));
    }
    void Seek(std::int64_t) override {}
    // ActivityLog looks at the size for an unfinished last line; 0 tells it that there is none, so
    // it puts nothing before the entry.
    std::int64_t Size() override { return 0; }
    void Sync() override {}
    void Close() override {}
    const std::string& Path() const override { return path_; }

private:
    std::string path_;
    Platform& target_;
};

}  // namespace

// Members are initialised in the order the class declares them, so scratchFolder_ has to be
// declared before scratchOnDrive_, and that before scratchExists_. scratchOnDrive_ tells that the
// target has the folder, scratchExists_ that the run sees one, be it on the drive or only in
// memory.
DryRunPlatform::DryRunPlatform(Platform& target, std::string scratchFolder, std::string logPath,
                               std::string stateFolder, std::function<std::string(const std::string&)> shownName)
    : PlatformWrapper(target),
      scratchFolder_(std::move(scratchFolder)),
      logPath_(std::move(logPath)),
      stateFolder_(std::move(stateFolder)),
      shownName_(std::move(shownName)),
      scratchOnDrive_(target.Status(scratchFolder_).has_value()),
      scratchExists_(scratchOnDrive_) {}

bool DryRunPlatform::IsScratchFolder(const std::string& path) const { return EqualsIgnoreCase(path, scratchFolder_); }

// The folded name of a file directly in the scratch folder, as used for the keys of scratch_;
// empty for any other path. With the scratch folder c:\tmp, C:\TMP\a.zip gives the folded a.zip,
// while c:\tmp itself and c:\tmp\sub\a.zip give an empty name.
std::string DryRunPlatform::ScratchName(const std::string& path) const {
    if (path.size() <= scratchFolder_.size() + 1 || !StartsWithIgnoreCase(path, scratchFolder_ + "\\")) return "";
    const std::string name = path.substr(scratchFolder_.size() + 1);
    return name.find_first_of("\\/") == std::string::npos ? Folded(name) : "";
}

bool DryRunPlatform::Gone(const std::string& path) const { return gone_.count(Folded(path)) > 0; }

void DryRunPlatform::Tell(const std::string& line) { Target().WriteOutput(line + "\n"); }

Opened DryRunPlatform::OpenRead(const std::string& path) {
    const std::string name = ScratchName(path);
    if (!name.empty()) {
        const auto found = scratch_.find(name);
        if (found != scratch_.end()) return {std::make_unique<WrittenFile>(path, found->second.second), {}};
        // A folder that exists only in memory holds nothing but the files in scratch_; one on the
        // drive may have the file, so the search goes on.
        if (!scratchOnDrive_) return {nullptr, IoStatus::Code::Missing};
    }
    // Checked before replaced_, because a file that was replaced and later deleted still has its
    // entry there.
    if (Gone(path)) return {nullptr, IoStatus::Code::Missing};
    const auto replaced = replaced_.find(Folded(path));
    if (replaced != replaced_.end())
        return {std::make_unique<WrittenFile>(path, replacedFiles_, replaced->second.first, replaced->second.second), {}};
    return Target().OpenRead(path);
}

Opened DryRunPlatform::CreateWrite(const std::string& path) {
    const std::string name = ScratchName(path);
    // As on a real drive, a file cannot be created in a folder that is not there.
    if (!name.empty() && !scratchExists_) return {nullptr, IoStatus::Code::Missing};
    // What stands at the name: a real run refuses a link, a folder or a
    // read-only file, and deletes any other file first.
    if (!(name.empty() ? written_.count(Folded(path)) : scratch_.count(name))) {
        // Skipped for a file the run has already written: its entry is simply given new content
        // below.
        if (const auto status = Status(path)) {
            if (status->isLink) return {nullptr, IoStatus::Code::Link};
            if (status->isFolder) return {nullptr, IoStatus::Code::NotAFile};
            if (status->readOnly) return {nullptr, IoStatus::Code::ReadOnly};
            // Marks the drive's file as gone and tells of it, so it stays hidden even if the new
            // file is later discarded.
            DeleteFile(path);
        }
    }
    Opened content = CreateUnnamedStateFile(stateFolder_, path);
    if (!content.file) return content;
    // Shared by the table and the open returned, so the content outlives that open.
    std::shared_ptr<File> kept = std::move(content.file);
    if (name.empty())
        written_[Folded(path)] = kept;
    else
        scratch_[name] = {path.substr(scratchFolder_.size() + 1), kept};
    return {std::make_unique<WrittenFile>(path, kept), {}};
}

Opened DryRunPlatform::OpenAppend(const std::string& path) {
    // Only the activity log is shown; what is appended to other files is dropped.
    if (EqualsIgnoreCase(path, logPath_)) return {std::make_unique<OutputFile>(path, Target()), {}};
    return {std::make_unique<NowhereFile>(path), {}};
}

LockOpened DryRunPlatform::OpenLock(const std::string& path) {
    // Something that is no lock of the running user is refused with its kind; otherwise the lock
    // is granted, whether or not another run holds it.
    if (const auto status = Status(path)) {
        if (status->isLink) return {nullptr, {}, LockEntry::Link};
        if (status->isFolder) return {nullptr, {}, LockEntry::Folder};
        if (status->ownedByOther) return {nullptr, {}, LockEntry::FileOfAnotherUser};
    }
    return {std::make_unique<NowhereFile>(path), {}};
}

std::optional<FileStatus> DryRunPlatform::Status(const std::string& path) {
    FileStatus status;
    if (IsScratchFolder(path)) {
        if (!scratchExists_) return std::nullopt;
        if (scratchOnDrive_) return Target().Status(path);
        status.isFolder = true;
        return status;
    }
    const std::string name = ScratchName(path);
    if (!name.empty() && scratch_.count(name)) {
        // The present time at each call, not the time of writing; the other fields keep their
        // defaults.
        status.lastWriteTime = Now().epochSeconds;
        return status;
    }
    if ((!name.empty() && !scratchOnDrive_) || Gone(path)) return std::nullopt;
    return Target().Status(path);
}

std::vector<FindEntry> DryRunPlatform::Find(const std::string& patternPath) {
    // Without a backslash the folder is empty and the whole text is the pattern, since npos + 1 is
    // 0.
    const auto slash = patternPath.rfind('\\');
    const std::string folder = slash == std::string::npos ? "" : patternPath.substr(0, slash);
    const std::string pattern = patternPath.substr(slash + 1);
    const bool inScratch = IsScratchFolder(folder);
    std::vector<FindEntry> entries;
    if (inScratch && !scratchExists_) return entries;
    if (!inScratch || scratchOnDrive_) {
        for (FindEntry& entry : Target().Find(patternPath)) {
            // A scratch file on the drive whose name the run has written anew is left out here, as
            // the loop over scratch_ lists it; otherwise it would appear twice.
            const bool shadowed = inScratch && scratch_.count(Folded(entry.name));
            if (IsDotName(entry.name) || !(shadowed || Gone(folder + "\\" + entry.name))) entries.push_back(std::move(entry));
        }
    } else {
        // A folder in memory lists the dot entries as one on a drive does, so callers meet the
        // same kind of listing.
        for (const char* dot : {".", ".."})
            if (WildcardMatch(pattern, dot)) entries.push_back({dot, true});
    }
    // Matched and listed under the name given at creation, not the folded key.
    if (inScratch)
        for (const auto& [folded, file] : scratch_)
            if (WildcardMatch(pattern, file.first)) entries.push_back({file.first, false});
    return entries;
}

IoStatus DryRunPlatform::ListStatus(const std::string& folderPath) {
    if (!IsScratchFolder(folderPath)) return Target().ListStatus(folderPath);
    return scratchExists_ ? IoStatus() : IoStatus(IoStatus::Code::Missing);
}

std::unique_ptr<HeldFolder> DryRunPlatform::HoldFolder(const std::string& path) {
    class InMemory : public HeldFolder {
    public:
        using HeldFolder::HeldFolder;
        // This scratch folder is followed by its path alone, so it cannot be found moved.
        bool AtItsPath() override { return true; }
    };
    if (!IsScratchFolder(path)) return Target().HoldFolder(path);
    if (!scratchExists_) return nullptr;
    return std::make_unique<InMemory>(path, FolderId{});
}

bool DryRunPlatform::CreateFolder(const std::string& path) {
    // Only the scratch folder can be created, and only while it does not exist; any other path
    // fails.
    if (!IsScratchFolder(path) || scratchExists_) return false;
    scratchExists_ = true;
    return true;
}

bool DryRunPlatform::RemoveFolder(const std::string& path) {
    const auto status = Status(path);
    if (!status || !status->isFolder || status->isLink) return false;
    // Find leaves out what the run has deleted, so a folder the run emptied counts as empty
    // although the drive still has its files.
    for (const FindEntry& entry : Find(path + "\\*"))
        if (!IsDotName(entry.name)) return false;
    if (IsScratchFolder(path)) {
        scratchExists_ = false;
        // A folder that the run made in memory goes without a message, since nothing on the drive
        // would change.
        if (!scratchOnDrive_) return true;
        // From now on the drive's folder is out of sight: if the run creates the scratch folder
        // again, it starts empty and in memory.
        scratchOnDrive_ = false;
    } else {
        gone_.insert(Folded(path));
    }
    Tell("Would remove the folder " + shownName_(path));
    return true;
}

IoStatus DryRunPlatform::MakeFolderPrivate(const std::string& path) {
    // Nothing is changed; only a missing folder is reported.
    if (!Status(path)) return IoStatus::Code::Missing;
    return {};
}

IoStatus DryRunPlatform::DeleteFile(const std::string& path) {
    const std::string name = ScratchName(path);
    // What the run itself wrote is dropped without a message. A drive file that CreateWrite put
    // aside for it is already in gone_ and stays missing.
    if ((!name.empty() && scratch_.erase(name) > 0) || written_.erase(Folded(path)) > 0) return {};
    if (!Status(path)) return IoStatus::Code::Missing;
    gone_.insert(Folded(path));
    Tell("Would delete " + shownName_(path));
    return {};
}

// Only what the run wrote is ever discarded.
void DryRunPlatform::Discard(File& file) {
    const std::string name = ScratchName(file.Path());
    if (name.empty())
        written_.erase(Folded(file.Path()));
    else
        scratch_.erase(name);
}

std::optional<DiskSpace> DryRunPlatform::FreeSpace(const std::string& folderPath) {
    if (!IsScratchFolder(folderPath)) return Target().FreeSpace(folderPath);
    // The scratch folder may not exist on the drive, so the drive's root is asked instead:
    // c:\pos\tmp becomes c:\.
    return Target().FreeSpace(scratchFolder_.substr(0, scratchFolder_.find('\\') + 1));
}

IoStatus DryRunPlatform::Rename(const std::string& from, const std::string& to) {
    if (!Status(from)) return IoStatus::Code::Missing;
    // The old path counts as missing from here on.
    gone_.insert(Folded(from));
    Tell("Would rename " + shownName_(from) + " to " + shownName_(to));
    return {};
}

IoStatus DryRunPlatform::Replace(File& workCopy, File& original) {
    const std::string name = ScratchName(original.Path());
    if (!name.empty()) {
        // Within the scratch folder the content only changes hands between two entries of
        // scratch_, with no bytes copied and no message.
        const auto work = scratch_.find(ScratchName(workCopy.Path()));
        if (work == scratch_.end()) throw FileError(FileError::Cause::NotFound, workCopy.Path());
        scratch_[name].second = std::move(work->second.second);
        scratch_.erase(work);
        original.Close();
        return {};
    }
    // A real run refuses a read-only file; so does this one.
    const auto status = Status(original.Path());
    if (status && status->readOnly)
        throw FileError(FileError::Cause::AccessDenied, original.Path(), "the file is read-only");
    // The work copy must have been made through CreateWrite and not yet discarded or replaced, or
    // there is no entry to take.
    const auto work = written_.find(Folded(workCopy.Path()));
    if (work == written_.end()) throw FileError(FileError::Cause::NotFound, workCopy.Path());
    // Kept in one file, so that a run over many files holds no more open.
    if (!replacedFiles_) {
        Opened kept = CreateUnnamedStateFile(stateFolder_, original.Path());
        if (!kept.file) throw FileError(FileError::Cause::Generic, original.Path(), kept.status.Text());
        replacedFiles_ = std::move(kept.file);
    }
    // Each replaced file is appended as a piece of its own: a first one of 100 bytes is kept as
    // start 0, size 100, and a next one of 50 as start 100, size 50. A file replaced twice gets a
    // new piece, so opens of the earlier one still read what they did.
    const std::int64_t start = replacedFiles_->Size();
    // Reads of earlier pieces move the position of this shared file, so it has to be set to the
    // end again.
    replacedFiles_->Seek(start);
    // Writing has left the position at or near the end; without going back, the copy would lack
    // what lies before it.
    work->second->Seek(0);
    IoBuffer block(kCopyBlock);
    while (const std::size_t got = work->second->Read(block.Data(), block.Size()))
        replacedFiles_->Write(block.Data(), got);
    // Entered only after the whole copy, so an error while copying leaves the file's former
    // content in force.
    replaced_[Folded(original.Path())] = {start, replacedFiles_->Size() - start};
    // Drops the table's hold on the work copy's content, which is now in replacedFiles_.
    written_.erase(work);
    original.Close();
    return {};
}

}  // namespace kov
