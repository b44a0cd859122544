#include "platform/DryRunPlatform.h"

#include <algorithm>

#include "platform/KeptFiles.h"
#include "util/FileError.h"
#include "util/NameCompare.h"
#include "util/Wildcard.h"

namespace kov {
namespace {

// A file of the scratch folder as one open of it sees it: a position of its
// own in the content the folder holds, which other opens may share.
class ScratchFile : public File {
public:
    ScratchFile(std::string path, std::shared_ptr<File> content)
        : path_(std::move(path)), content_(std::move(content)) {}

    std::size_t Read(void* buffer, std::size_t size) override {
        content_->Seek(position_);
        const std::size_t got = content_->Read(buffer, size);
        position_ += static_cast<std::int64_t>(got);
        return got;
    }
    void Write(const void* data, std::size_t size) override {
        content_->Seek(position_);
        content_->Write(data, size);
        position_ += static_cast<std::int64_t>(size);
    }
    void Seek(std::int64_t offset) override { position_ = offset; }
    std::int64_t Size() override { return content_->Size(); }
    // The content lives only as long as the run.
    void Sync() override {}
    void Close() override {}
    const std::string& Path() const override { return path_; }

private:
    std::string path_;
    std::shared_ptr<File> content_;
    std::int64_t position_ = 0;
};

// A file written nowhere: it counts the bytes a real run would write.
class SinkFile : public File {
public:
    SinkFile(std::string path, std::int64_t& counter) : path_(std::move(path)), counter_(counter) {}

    std::size_t Read(void*, std::size_t) override { return 0; }
    void Write(const void*, std::size_t size) override {
        position_ += static_cast<std::int64_t>(size);
        size_ = std::max(size_, position_);
        counter_ += static_cast<std::int64_t>(size);
    }
    void Seek(std::int64_t offset) override { position_ = offset; }
    std::int64_t Size() override { return size_; }
    void Sync() override {}
    void Close() override {}
    const std::string& Path() const override { return path_; }

private:
    std::string path_;
    std::int64_t& counter_;
    std::int64_t position_ = 0;
    std::int64_t size_ = 0;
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
    std::int64_t Size() override { return 0; }
    void Sync() override {}
    void Close() override {}
    const std::string& Path() const override { return path_; }

private:
    std::string path_;
    Platform& target_;
};

}  // namespace

DryRunPlatform::DryRunPlatform(Platform& target, std::string scratchFolder, std::string logPath,
                               std::string stateFolder)
    : PlatformWrapper(target),
      scratchFolder_(std::move(scratchFolder)),
      logPath_(std::move(logPath)),
      stateFolder_(std::move(stateFolder)) {
    const auto status = target.Status(scratchFolder_);
    scratchExists_ = status && status->isFolder;
}

bool DryRunPlatform::IsScratchFolder(const std::string& path) const { return EqualsIgnoreCase(path, scratchFolder_); }

std::string DryRunPlatform::ScratchName(const std::string& path) const {
    if (path.size() <= scratchFolder_.size() + 1 || !StartsWithIgnoreCase(path, scratchFolder_ + "\\")) return "";
    const std::string name = path.substr(scratchFolder_.size() + 1);
    return name.find_first_of("\\/") == std::string::npos ? Folded(name) : "";
}

Opened DryRunPlatform::OpenRead(const std::string& path) {
    const std::string name = ScratchName(path);
    if (name.empty()) return Target().OpenRead(path);
    const auto found = scratch_.find(name);
    if (found == scratch_.end()) return {nullptr, IoStatus::Code::Missing};
    return {std::make_unique<ScratchFile>(path, found->second.second), {}};
}

Opened DryRunPlatform::CreateWrite(const std::string& path) {
    const std::string name = ScratchName(path);
    if (name.empty()) return {std::make_unique<SinkFile>(path, bytesNotWritten), {}};
    if (!scratchExists_) return {nullptr, IoStatus::Code::Missing};
    Opened content = CreateUnnamedStateFile(stateFolder_, path);
    if (!content.file) return content;
    auto& entry = scratch_[name];
    entry.first = path.substr(scratchFolder_.size() + 1);
    entry.second = std::move(content.file);
    return {std::make_unique<ScratchFile>(path, entry.second), {}};
}

Opened DryRunPlatform::OpenAppend(const std::string& path) {
    if (EqualsIgnoreCase(path, logPath_)) return {std::make_unique<OutputFile>(path, Target()), {}};
    return {std::make_unique<SinkFile>(path, bytesNotWritten), {}};
}

LockOpened DryRunPlatform::OpenLock(const std::string& path) {
    return {std::make_unique<SinkFile>(path, bytesNotWritten), {}};
}

std::optional<FileStatus> DryRunPlatform::Status(const std::string& path) {
    FileStatus status;
    if (IsScratchFolder(path)) {
        status.isFolder = true;
        return scratchExists_ ? std::optional<FileStatus>(status) : std::nullopt;
    }
    const std::string name = ScratchName(path);
    if (name.empty()) return Target().Status(path);
    if (!scratch_.count(name)) return std::nullopt;
    status.lastWriteTime = Now().epochSeconds;
    return status;
}

std::vector<FindEntry> DryRunPlatform::Find(const std::string& patternPath) {
    const auto slash = patternPath.rfind('\\');
    if (slash == std::string::npos || !IsScratchFolder(patternPath.substr(0, slash))) return Target().Find(patternPath);
    std::vector<FindEntry> entries;
    if (!scratchExists_) return entries;
    const std::string pattern = patternPath.substr(slash + 1);
    for (const char* dot : {".", ".."})
        if (WildcardMatch(pattern, dot)) entries.push_back({dot, true});
    for (const auto& [folded, file] : scratch_)
        if (WildcardMatch(pattern, file.first)) entries.push_back({file.first, false});
    return entries;
}

std::unique_ptr<HeldFolder> DryRunPlatform::HoldFolder(const std::string& path) {
    class InMemory : public HeldFolder {
    public:
        using HeldFolder::HeldFolder;
        bool AtItsPath() override { return true; }
    };
    if (!IsScratchFolder(path)) return Target().HoldFolder(path);
    if (!scratchExists_) return nullptr;
    return std::make_unique<InMemory>(path, FolderId{});
}

bool DryRunPlatform::CreateFolder(const std::string& path) {
    if (!IsScratchFolder(path)) return false;
    scratchExists_ = true;
    return true;
}

bool DryRunPlatform::RemoveFolder(const std::string& path) {
    if (!IsScratchFolder(path) || !scratchExists_ || !scratch_.empty()) return false;
    scratchExists_ = false;
    return true;
}

IoStatus DryRunPlatform::MakeFolderPrivate(const std::string& path) {
    const bool exists = IsScratchFolder(path) ? scratchExists_ : Target().Status(path).has_value();
    if (!exists) return IoStatus::Code::Missing;
    return {};
}

IoStatus DryRunPlatform::DeleteFile(const std::string& path) {
    const std::string name = ScratchName(path);
    const bool exists = name.empty() ? Target().Status(path).has_value() : scratch_.erase(name) > 0;
    if (!exists) return IoStatus::Code::Missing;
    return {};
}

void DryRunPlatform::Discard(File& file) { DeleteFile(file.Path()); }

std::optional<DiskSpace> DryRunPlatform::FreeSpace(const std::string& folderPath) {
    if (!IsScratchFolder(folderPath)) return Target().FreeSpace(folderPath);
    return Target().FreeSpace(scratchFolder_.substr(0, scratchFolder_.find('\\') + 1));
}

IoStatus DryRunPlatform::Rename(const std::string& from, const std::string&) {
    if (!Target().Status(from)) return IoStatus::Code::Missing;
    return {};
}

IoStatus DryRunPlatform::Replace(File& workCopy, File& original) {
    const std::string name = ScratchName(original.Path());
    if (name.empty()) {
        // A real run refuses a read-only file; so does this one.
        const auto status = Target().Status(original.Path());
        if (status && status->readOnly)
            throw FileError(FileError::Cause::AccessDenied, original.Path(), "the file is read-only");
        original.Close();
        return {};
    }
    const auto work = scratch_.find(ScratchName(workCopy.Path()));
    if (work == scratch_.end()) throw FileError(FileError::Cause::NotFound, workCopy.Path());
    scratch_[name].second = std::move(work->second.second);
    scratch_.erase(work);
    original.Close();
    return {};
}

}  // namespace kov
