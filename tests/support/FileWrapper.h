#pragma once

#include <memory>

#include "platform/File.h"

namespace kovtest {

// Forwards every call to the file a platform opened, so a test double's file
// overrides only the calls it watches. Real gives the platform its own file
// back, as its Replace needs it.
class FileWrapper : public kov::File {
public:
    explicit FileWrapper(std::unique_ptr<kov::File> real) : real_(std::move(real)) {}

    std::size_t Read(void* buffer, std::size_t size) override { return real_->Read(buffer, size); }
    void Write(const void* data, std::size_t size) override { real_->Write(data, size); }
    void Seek(std::int64_t offset) override { real_->Seek(offset); }
    std::int64_t Size() override { return real_->Size(); }
    void Sync() override { real_->Sync(); }
    void Close() override { real_->Close(); }
    void AdviseReadOnce() override { real_->AdviseReadOnce(); }
    void StartWriteBack() override { real_->StartWriteBack(); }
    const std::string& Path() const override { return real_->Path(); }
    kov::File& Real() { return *real_; }

private:
    std::unique_ptr<kov::File> real_;
};

}  // namespace kovtest
