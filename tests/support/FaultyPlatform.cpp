#include "tests/support/FaultyPlatform.h"

#include "platform/FileError.h"

namespace kovtest {
namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
    return !suffix.empty() && text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

class FaultyFile : public kov::File {
public:
    FaultyFile(std::unique_ptr<kov::File> real, std::size_t writeLimit, bool failReads)
        : real_(std::move(real)), writeLimit_(writeLimit), failReads_(failReads) {}

    std::size_t Read(void* buffer, std::size_t size) override {
        if (failReads_) throw kov::FileError(kov::FileError::Cause::HardIO, Path());
        return real_->Read(buffer, size);
    }
    void Write(const void* data, std::size_t size) override {
        if (written_ + size > writeLimit_) {
            const std::size_t room = writeLimit_ - written_;
            real_->Write(data, room);
            written_ += room;
            throw kov::FileError(kov::FileError::Cause::DiskFull, Path());
        }
        real_->Write(data, size);
        written_ += size;
    }
    void SeekToEnd() override { real_->SeekToEnd(); }
    void Sync() override { real_->Sync(); }
    void Close() override { real_->Close(); }
    const std::string& Path() const override { return real_->Path(); }

private:
    std::unique_ptr<kov::File> real_;
    std::size_t writeLimit_;
    bool failReads_;
    std::size_t written_ = 0;
};

}  // namespace

std::unique_ptr<kov::File> FaultyPlatform::Wrap(std::unique_ptr<kov::File> file) {
    if (!file) return file;
    const bool limitWrites = EndsWith(file->Path(), failWriteSuffix_);
    const bool failReads = EndsWith(file->Path(), failReadSuffix_);
    if (!limitWrites && !failReads) return file;
    return std::make_unique<FaultyFile>(std::move(file), limitWrites ? failWriteAfter_ : SIZE_MAX, failReads);
}

std::unique_ptr<kov::File> FaultyPlatform::OpenRead(const std::string& path) {
    if (EndsWith(path, failOpenSuffix_) && opensLeft_-- <= 0) return nullptr;
    return Wrap(real_.OpenRead(path));
}

std::unique_ptr<kov::File> FaultyPlatform::CreateWrite(const std::string& path) {
    return Wrap(real_.CreateWrite(path));
}

std::unique_ptr<kov::File> FaultyPlatform::OpenAppend(const std::string& path) {
    return Wrap(real_.OpenAppend(path));
}

void FaultyPlatform::Rename(const std::string& from, const std::string& to) {
    if (failRename_) throw kov::FileError(kov::FileError::Cause::AccessDenied, from);
    real_.Rename(from, to);
}

void FaultyPlatform::Replace(const std::string& workCopy, const std::string& target) {
    if (failRename_) throw kov::FileError(kov::FileError::Cause::AccessDenied, target);
    real_.Replace(workCopy, target);
}

}  // namespace kovtest
