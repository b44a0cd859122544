#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/Settings.h"
#ifdef _WIN32
#include "platform/win32/Win32Platform.h"
#else
#include "platform/posix/PosixPlatform.h"
#endif

namespace kovtest {

#ifdef _WIN32
using HostPlatform = kov::Win32Platform;
#else
using HostPlatform = kov::PosixPlatform;
#endif

// A fresh host folder mapped as drive C:, removed again at the end. Files are
// made and read through host paths, beside the system under test.
class TempDrive {
public:
    TempDrive();
    ~TempDrive();
    // The drive C: of a program started by a test. Where the settings map
    // drive letters, a fresh folder like any other; where drive letters are
    // the machine's own, its C:\ itself, whose POS folders are removed
    // before and after (tests using it there must run one at a time).
    static TempDrive ProgramDriveC();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    const std::string& Root() const { return root_; }
    // Host path of a path relative to the drive root, with '/' separators.
    std::string Host(const std::string& relative) const {
        return root_ + (root_.back() == '/' || root_.back() == '\\' ? "" : "/") + relative;
    }
    // Host path of a drive path (c:\bdrive\QU1.QUE).
    std::string HostOf(const std::string& drivePath) const { return platform_.HostPath(drivePath); }

    void MakeFolder(const std::string& relative) const;
    void Write(const std::string& relative, const std::string& content) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void SetReadOnly(const std::string& relative, bool readOnly) const;

    kov::Settings& Settings() { return settings_; }
    HostPlatform& Platform() { return platform_; }

private:
    TempDrive(std::string root, bool ownsRoot);
    void RemovePosFolders() const;

    std::string root_;
    bool ownsRoot_;
    // Holds the state folder of the settings, beside the drive.
    std::string stateParent_;
    kov::Settings settings_;
    HostPlatform platform_;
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
    std::intptr_t held_;  // the open file: a descriptor, or a Windows handle
};

// Removes the name of a lock file that a run holds, as anyone who may write
// the drive's root can on POSIX; Windows refuses while the file is held
// without FILE_SHARE_DELETE. A test failure where the platform does
// otherwise; whether the name is gone.
bool RemoveHeldLocksName(const std::string& hostPath);

// The activity log's lines with their 18-character time stamps removed.
std::vector<std::string> ActivityLogLines(const TempDrive& drive);

// Five fixed test keys and two password hashes ("Secret1", "Other2").
kov::Settings TestSettings(const std::string& driveCFolder);

}  // namespace kovtest
