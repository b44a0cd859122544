/*
 * Counts the drive changes of a run and raises SIGKILL at the chosen one. A change is counted
 * after the wrapped platform or file has made it, so it is already there when the process dies.
 * Files handed out are wrapped in CountingFile, whose writes and syncs go to the same counter, so
 * the platform must outlive them.
 */
#include "tests/crash/killed_run/KillingPlatform.h"

#include <csignal>

#include "tests/support/FileWrapper.h"

namespace kovtest {

// A file of the run: its writes and syncs are changes.
class CountingFile : public FileWrapper {
public:
    CountingFile(KillingPlatform& platform, std::unique_ptr<kov::File> real)
        : FileWrapper(std::move(real)), platform_(platform) {}

    void Write(const void* data, std::size_t size) override {
        FileWrapper::Write(data, size);
        platform_.Changed();
    }
    void Sync() override {
        FileWrapper::Sync();
        platform_.Changed();
    }

private:
    KillingPlatform& platform_;
};

void KillingPlatform::Changed() {
    // Raised before it is compared, the count is at least 1 here, so a killAfter_ of 0 does not
    // match. With 3, the third change is the last one made.
    if (++changes_ == killAfter_) std::raise(SIGKILL);
}

kov::Opened KillingPlatform::Wrap(kov::Opened opened) {
    if (opened.file) opened.file = std::make_unique<CountingFile>(*this, std::move(opened.file));
    return opened;
}

// Opening for reading is no change, yet the file is wrapped too, because Replace and Discard cast
// to FileWrapper.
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

void KillingPlatform::Discard(kov::File& file) {
    // The cast holds only for files this platform handed out.
    Target().Discard(static_cast<FileWrapper&>(file).Real());
    Changed();
}

kov::IoStatus KillingPlatform::Replace(kov::File& workCopy, kov::File& original) {
    kov::IoStatus replaced =
        Target().Replace(static_cast<FileWrapper&>(workCopy).Real(), static_cast<FileWrapper&>(original).Real());
    if (replaced.Replaced()) Changed();
    return replaced;
}

void KillingPlatform::SyncFolder(const std::string& path) {
    Target().SyncFolder(path);
    Changed();
}

}  // namespace kovtest
