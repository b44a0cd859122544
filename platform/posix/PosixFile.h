#pragma once

#include "platform/File.h"

namespace kov {

// A file descriptor that holds an exclusive flock for as long as it is open.
class PosixFile : public File {
public:
    PosixFile(int fd, std::string path);
    ~PosixFile() override;

    std::size_t Read(void* buffer, std::size_t size) override;
    void Write(const void* data, std::size_t size) override;
    void Seek(std::int64_t offset) override;
    std::int64_t Size() override;
    void Sync() override;
    void Close() override;
    const std::string& Path() const override { return path_; }

private:
    [[noreturn]] void Fail(int err) const;

    int fd_;
    std::string path_;
};

}  // namespace kov
