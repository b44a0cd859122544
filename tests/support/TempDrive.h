#pragma once

#include <string>
#include <vector>

#include "app/Settings.h"
#include "platform/posix/PosixPlatform.h"

namespace kovtest {

// A fresh host folder mapped as drive C:, removed again at the end. Files are
// made and read through host paths, beside the system under test.
class TempDrive {
public:
    TempDrive();
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    const std::string& Root() const { return root_; }
    // Host path of a path relative to the drive root, with '/' separators.
    std::string Host(const std::string& relative) const { return root_ + "/" + relative; }
    // Host path of a drive path (c:\bdrive\QU1.QUE).
    std::string HostOf(const std::string& drivePath) const { return platform_.HostPath(drivePath); }

    void MakeFolder(const std::string& relative) const;
    void Write(const std::string& relative, const std::string& content) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void SetReadOnly(const std::string& relative, bool readOnly) const;

    kov::Settings& Settings() { return settings_; }
    kov::PosixPlatform& Platform() { return platform_; }

private:
    std::string root_;
    kov::Settings settings_;
    kov::PosixPlatform platform_;
};

// Holds an exclusive lock on a host file, as another program would, until
// destroyed.
class FileLock {
public:
    explicit FileLock(const std::string& hostPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

// The activity log's lines with their 18-character time stamps removed.
std::vector<std::string> ActivityLogLines(const TempDrive& drive);

// Five fixed test keys and two password hashes ("Secret1", "Other2").
kov::Settings TestSettings(const std::string& driveCFolder);

}  // namespace kovtest
