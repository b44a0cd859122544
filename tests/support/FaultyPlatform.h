#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace kovtest {

// Wraps a real platform and injects the faults a real disk cannot be made to
// show on demand: a write that fails after N bytes, a failing rename or
// replace, a clock set by the test, sleeps that only count.
class FaultyPlatform : public kov::Platform {
public:
    explicit FaultyPlatform(kov::Platform& real) : real_(real) {}

    // Writes to files whose path ends with suffix fail with a full disk once
    // that many bytes went into the file.
    void FailWritesAfter(std::string pathSuffix, std::size_t bytes) {
        failWriteSuffix_ = std::move(pathSuffix);
        failWriteAfter_ = bytes;
    }
    void FailReadsOf(std::string pathSuffix) { failReadSuffix_ = std::move(pathSuffix); }
    void FailRenames() { failRename_ = true; }
    // Enumerations in this folder (c:\locked) find nothing, as in a folder
    // the user may not read.
    void MakeUnreadable(std::string folder) { unreadableFolder_ = std::move(folder); }
    // Opens for reading of a file whose path ends with suffix fail once that
    // many succeeded, as when another program takes the file meanwhile.
    void FailOpenReadsAfter(std::string pathSuffix, int opens) {
        failOpenSuffix_ = std::move(pathSuffix);
        opensLeft_ = opens;
    }
    void SetNow(kov::LocalTime now) { now_ = now; fixedClock_ = true; }
    void SetDrives(std::vector<kov::DriveRoot> drives) { drives_ = std::move(drives); overrideDrives_ = true; }
    const std::vector<int>& Sleeps() const { return sleeps_; }
    const std::string& Output() const { return output_; }
    const std::string& ErrorOutput() const { return errorOutput_; }
    void SetErrorOutputIsTerminal(bool terminal) { errorTerminal_ = terminal; }

    std::unique_ptr<kov::File> OpenRead(const std::string& path) override;
    std::unique_ptr<kov::File> CreateWrite(const std::string& path) override;
    std::unique_ptr<kov::File> OpenAppend(const std::string& path) override;
    std::optional<kov::FileStatus> Status(const std::string& path) override { return real_.Status(path); }
    std::vector<kov::FindEntry> Find(const std::string& patternPath) override;
    std::optional<kov::FolderId> FolderIdentity(const std::string& path) override { return real_.FolderIdentity(path); }
    bool CreateFolder(const std::string& path) override { return real_.CreateFolder(path); }
    bool RemoveFolder(const std::string& path) override { return real_.RemoveFolder(path); }
    bool DeleteFile(const std::string& path) override { return real_.DeleteFile(path); }
    void Rename(const std::string& from, const std::string& to) override;
    void Replace(const std::string& workCopy, const std::string& target) override;
    bool MakeWritable(const std::string& path) override { return real_.MakeWritable(path); }
    std::vector<kov::DriveRoot> Drives() override { return overrideDrives_ ? drives_ : real_.Drives(); }
    std::string HostPath(const std::string& path) override { return real_.HostPath(path); }
    kov::LocalTime Now() override { return fixedClock_ ? now_ : real_.Now(); }
    void Sleep(int milliseconds) override { sleeps_.push_back(milliseconds); }
    void WriteOutput(const std::string& text) override { output_ += text; }
    void WriteErrorOutput(const std::string& text) override { errorOutput_ += text; }
    bool ErrorOutputIsTerminal() override { return errorTerminal_; }

private:
    std::unique_ptr<kov::File> Wrap(std::unique_ptr<kov::File> file);

    kov::Platform& real_;
    std::string failWriteSuffix_;
    std::size_t failWriteAfter_ = 0;
    std::string failReadSuffix_;
    bool failRename_ = false;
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
};

}  // namespace kovtest
