#pragma once

#include <optional>

#include "platform/DriveMap.h"
#include "platform/HostPlatform.h"
#include "platform/Platform.h"

namespace kov {

// The machine as seen through POSIX calls: drive letters come from the
// settings' drive map, "exclusive" is an flock held until the file closes,
// and a file without the owner's write bit is read-only.
class PosixPlatform : public Platform {
public:
    explicit PosixPlatform(DriveMap drives);

    std::unique_ptr<File> OpenRead(const std::string& path) override;
    std::unique_ptr<File> CreateWrite(const std::string& path) override;
    std::unique_ptr<File> OpenAppend(const std::string& path) override;
    std::optional<FileStatus> Status(const std::string& path) override;
    std::vector<FindEntry> Find(const std::string& patternPath) override;
    std::optional<FolderId> FolderIdentity(const std::string& path) override;
    bool CreateFolder(const std::string& path) override;
    bool RemoveFolder(const std::string& path) override;
    bool DeleteFile(const std::string& path) override;
    void Replace(const std::string& workCopy, const std::string& target) override;
    std::vector<DriveRoot> Drives() override;
    LocalTime Now() override;
    void Sleep(int milliseconds) override;
    void WriteOutput(const std::string& text) override;
    void WriteErrorOutput(const std::string& text) override;
    bool ErrorOutputIsTerminal() override;

    // The host path behind a drive-letter path; empty when it has none.
    std::string HostPath(const std::string& path) const;

private:
    std::optional<std::string> Resolve(const std::string& path) const;
    std::unique_ptr<File> OpenLocked(const std::string& path, int flags, bool truncate);

    DriveMap drives_;
};

}  // namespace kov
