#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/File.h"

namespace kov {

struct FileStatus {
    bool isFolder = false;
    bool readOnly = false;
    std::int64_t lastWriteTime = 0;  // seconds since 1970, UTC
};

struct FindEntry {
    std::string name;
    bool isFolder = false;
};

// The "." and ".." entries a folder listing holds.
inline bool IsDotName(const std::string& name) { return name == "." || name == ".."; }

// The names of the files among entries, without folders and dot entries.
inline std::vector<std::string> FileNames(const std::vector<FindEntry>& entries) {
    std::vector<std::string> names;
    for (const FindEntry& entry : entries)
        if (!entry.isFolder && !IsDotName(entry.name)) names.push_back(entry.name);
    return names;
}

// Tells folders apart whatever path leads to them, through links too.
struct FolderId {
    std::uint64_t device = 0;
    std::uint64_t node = 0;
    bool operator==(const FolderId&) const = default;
};

// Drive type codes as the platform reports them.
enum class DriveType { Unknown = 0, InvalidPath = 1, Removable = 2, Fixed = 3, Remote = 4, CdRom = 5, RamDisk = 6 };

struct DriveRoot {
    std::string root;  // "C:\"
    DriveType type = DriveType::Unknown;
};

struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t epochSeconds = 0;  // the same moment, for spans across days
};

// The system's one access to the machine. Every path is a drive-letter path
// with backslashes (c:\bdrive\QU1.QUE); the implementation maps it to the host.
class Platform {
public:
    virtual ~Platform() = default;

    // Exclusive open for reading: fails (null) when the file is missing, is a
    // folder, cannot be read or is held by another program.
    virtual std::unique_ptr<File> OpenRead(const std::string& path) = 0;
    // Exclusive create-always for writing: an existing file is truncated
    // once the lock is held; null on failure.
    virtual std::unique_ptr<File> CreateWrite(const std::string& path) = 0;
    // Exclusive open for appending, creating the file but not its folder;
    // every write goes to the end of the file, reads go from the position
    // Seek set.
    virtual std::unique_ptr<File> OpenAppend(const std::string& path) = 0;

    virtual std::optional<FileStatus> Status(const std::string& path) = 0;

    // The entries matching a folder path followed by a wildcard pattern
    // (c:\bdrive\QU*.QUE) with the Windows rules, "." and ".." included when
    // they match, in name order ignoring case. A snapshot: later changes to
    // the folder do not show. Empty when the folder cannot be read.
    virtual std::vector<FindEntry> Find(const std::string& patternPath) = 0;
    // The folder a path leads to, following links; empty when the path is
    // not a folder or cannot be looked at.
    virtual std::optional<FolderId> FolderIdentity(const std::string& path) = 0;

    virtual bool CreateFolder(const std::string& path) = 0;  // one level
    virtual bool RemoveFolder(const std::string& path) = 0;  // empty folders only
    virtual bool DeleteFile(const std::string& path) = 0;
    // Puts workCopy, which its writer has synced, in the place of target in
    // one step, keeping the target's permission bits. A read-only target is
    // refused with FileError and both files stay as they are.
    virtual void Replace(const std::string& workCopy, const std::string& target) = 0;

    virtual std::vector<DriveRoot> Drives() = 0;

    virtual LocalTime Now() = 0;
    virtual void Sleep(int milliseconds) = 0;

    // The process's standard output, for what a person asked for.
    virtual void WriteOutput(const std::string& text) = 0;
    // The process's standard error, for what a person at a terminal or the
    // scheduler's mail should see.
    virtual void WriteErrorOutput(const std::string& text) = 0;
    virtual bool ErrorOutputIsTerminal() = 0;
};

}  // namespace kov
