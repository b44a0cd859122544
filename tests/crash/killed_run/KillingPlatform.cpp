#include "tests/crash/killed_run/KillingPlatform.h"

#include <csignal>

namespace kovtest {

// A file of the run: its writes and syncs are changes.
class CountingFile : public kov::File {
public:
    CountingFile(KillingPlatform& platform, std::unique_ptr<kov::File> real)
        : platform_(platform), real_(std::move(real)) {}

    std::size_t Read(void* buffer, std::size_t size) override { return real_->Read(buffer, size); }
    void Write(const void* data, std::size_t size) override {
        real_->Write(data, size);
        platform_.Changed();
    }
    void Seek(std::int64_t offset) override { real_->Seek(offset); }
    std::int64_t Size() override { return real_->Size(); }
    void Sync() override {
        real_->Sync();
        platform_.Changed();
    }
    void Close() override { real_->Close(); }
    void AdviseReadOnce() override { real_->AdviseReadOnce(); }
    void StartWriteBack() override { real_->StartWriteBack(); }
    const std::string& Path() const override { return real_->Path(); }
    // The platform's own file, which only the platform can replace.
    kov::File& Real() { return *real_; }

private:
    KillingPlatform& platform_;
    std::unique_ptr<kov::File> real_;
};

void KillingPlatform::Changed() {
    if (++changes_ == killAfter_) std::raise(SIGKILL);
}

kov::Opened KillingPlatform::Wrap(kov::Opened opened) {
    if (opened.file) opened.file = std::make_unique<CountingFile>(*this, std::move(opened.file));
    return opened;
}

kov::Opened KillingPlatform::OpenRead(const std::string& path) { return Wrap(Target().OpenRead(path)); }

kov::Opened KillingPlatform::CreateWrite(const std::string& path) {
    kov::Opened opened = Wrap(Target().CreateWrite(path));
    if (opened.file) Changed();
    return opened;
}

kov::Opened KillingPlatform::OpenAppend(const std::string& path) {
    kov::Opened opened = Wrap(Target().OpenAppend(path));
    if (opened.file) Changed();
    return opened;
}

bool KillingPlatform::CreateFolder(const std::string& path) {
    const bool created = Target().CreateFolder(path);
    if (created) Changed();
    return created;
}

bool KillingPlatform::RemoveFolder(const std::string& path) {
    const bool removed = Target().RemoveFolder(path);
    if (removed) Changed();
    return removed;
}

kov::IoStatus KillingPlatform::DeleteFile(const std::string& path) {
    kov::IoStatus deleted = Target().DeleteFile(path);
    if (deleted.ok()) Changed();
    return deleted;
}

kov::IoStatus KillingPlatform::Replace(kov::File& workCopy, kov::File& original) {
    kov::IoStatus replaced =
        Target().Replace(static_cast<CountingFile&>(workCopy).Real(), static_cast<CountingFile&>(original).Real());
    if (replaced.ok()) Changed();
    return replaced;
}

void KillingPlatform::SyncFolder(const std::string& path) {
    Target().SyncFolder(path);
    Changed();
}

}  // namespace kovtest
