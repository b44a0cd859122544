#pragma once

#include <cstddef>
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/IoStatus.h"
#include "platform/LockOpened.h"
#include "platform/Priority.h"

namespace kov {

class HeldFolder;

struct FileStatus {
    // The entry is a link (symlink, junction, reparse point), or a folder on
    // its path is: nothing is reached through it, and the fields below are
    // not filled in.
    bool isLink = false;
    bool isFolder = false;
    bool readOnly = false;
    // Belongs to another user than the one the program runs as.
    bool ownedByOther = false;
    std::int64_t lastWriteTime = 0;  // seconds since 1970, UTC
};

struct FindEntry {
    std::string name;
    bool isFolder = false;  // for a link: whether it leads to a folder
    bool isLink = false;
};

// The "." and ".." entries a folder listing holds.
inline bool IsDotName(const std::string& name) { return name == "." || name == ".."; }

// The names of the files among entries, without folders, links and dot entries.
inline std::vector<std::string> FileNames(const std::vector<FindEntry>& entries) {
    std::vector<std::string> names;
    for (const FindEntry& entry : entries)
        if (!entry.isFolder && !entry.isLink && !IsDotName(entry.name)) names.push_back(entry.name);
    return names;
}

// Tells folders apart whatever path leads to them (a bind mount, a second
// drive letter for the same folder).
struct FolderId {
    std::uint64_t device = 0;
    std::uint64_t node = 0;
    auto operator<=>(const FolderId&) const = default;
};

// Drive type codes as the platform reports them.
enum class DriveType { Unknown = 0, InvalidPath = 1, Removable = 2, Fixed = 3, Remote = 4, CdRom = 5, RamDisk = 6 };

struct DriveRoot {
    std::string root;  // "C:\"
    DriveType type = DriveType::Unknown;
};

// The room on the file system a folder is on.
struct DiskSpace {
    std::int64_t available = 0;  // bytes the running user may still write there
    std::int64_t total = 0;      // the file system's size
};

// How far the platform sees the programs that have a file open for writing,
// where the file system gives no read lease to tell of them: every program
// of the machine, some (a run not as root sees only its own user's), or none.
enum class WritersSeen { Every, Some, None };

// A file system without read leases, met for the first time in the run (or
// with less of its writers seen than told before): folder is where it was met.
struct WriterSearchNotice {
    std::string folder;
    WritersSeen seen = WritersSeen::Every;
};

struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t epochSeconds = 0;  // the same moment, for spans across days
};

// The system's one access to the machine. Every path is a drive-letter path
// with backslashes (c:\bdrive\QU1.QUE); the implementation maps it to the host.
//
// The drive is hostile: the program runs as root (SYSTEM) over folders that
// other users write. So every path is walked from the drive's root without
// following a link (symlink, junction, reparse point): a link where a file or
// a folder is expected makes the call fail, and Status and Find report it.
// What the program creates is private to the user it runs as (POSIX:
// folders 0700, files 0600).
class Platform {
public:
    virtual ~Platform() = default;

    // Exclusive open for reading. No file, and why, when the file is
    // missing, is not a plain file (a folder, a link, a device), cannot be
    // read, is held by another program or, where the system can tell, is
    // open for writing in another program.
    virtual Opened OpenRead(const std::string& path) = 0;
    // Exclusive create for writing, of a new file private to the running
    // user. Whatever had the name before (a stale file, a link) is removed
    // first, never followed or truncated, and the new file is created only
    // if nothing took the name meanwhile. No file, and why, when the name is
    // a folder, a read-only file or a file held by another program, or the
    // create fails.
    virtual Opened CreateWrite(const std::string& path) = 0;
    // Exclusive open for appending, creating a private file but not its
    // folder; every write goes to the end of the file, reads go from the
    // position Seek set. A link, or a file with more than one name (a hard
    // link could be any file of the machine), is refused.
    virtual Opened OpenAppend(const std::string& path) = 0;
    // Opens the lock file, creating it private to the running user, held
    // without sharing for as long as it is open. Whatever else stands at the
    // name is neither opened through a link nor read: entry tells what it is.
    // Changed when, once locked, the name no longer leads to the file.
    virtual LockOpened OpenLock(const std::string& path) = 0;

    virtual std::optional<FileStatus> Status(const std::string& path) = 0;
    // Whether the path's last name is short enough for the file system of
    // the folder that holds it: a name at the limit has no room for the
    // work copy's "~". True when the folder cannot be reached, whose own
    // failure the create then reports.
    virtual bool NameFits(const std::string& path) = 0;

    // The entries matching a folder path followed by a wildcard pattern
    // (c:\bdrive\QU*.QUE) with the Windows rules, "." and ".." included when
    // they match, in name order ignoring case. A snapshot: later changes to
    // the folder do not show. Empty when the folder cannot be read or is
    // reached through a link; links in it are entries with isLink.
    virtual std::vector<FindEntry> Find(const std::string& patternPath) = 0;
    // Whether Find can list the folder, which tells a folder that cannot be
    // read from an empty one: Ok, or why not (Missing, Link for a link that
    // is or leads to it, NoPermission, or the system's message).
    virtual IoStatus ListStatus(const std::string& folderPath) = 0;
    // The folder a path names, reached as Find reaches it; empty when the
    // path is not a folder or cannot be reached.
    virtual std::optional<FolderId> FolderIdentity(const std::string& path) = 0;
    // Holds a real folder of the running user open (platform/HeldFolder.h):
    // while held, the platform reaches the folder and every path below it
    // through what it holds, never through whatever now has its name.
    // Nothing when the path is no such folder or cannot be reached.
    virtual std::unique_ptr<HeldFolder> HoldFolder(const std::string& path) = 0;

    // One level, private to the running user.
    virtual bool CreateFolder(const std::string& path) = 0;
    virtual bool RemoveFolder(const std::string& path) = 0;  // empty folders only
    // Makes a folder of the running user private to it, as CreateFolder
    // makes one, through the folder opened, never by its path again.
    // NoPermission when it belongs to another user or is the drive's root.
    virtual IoStatus MakeFolderPrivate(const std::string& path) = 0;
    // Deletes a file, or a link itself; never what a link leads to. Not a
    // folder, a read-only file or a file held by another program.
    virtual IoStatus DeleteFile(const std::string& path) = 0;
    // Deletes a file the program created (a work copy), open or closed,
    // by what it is, not by its path: its name goes only while it still
    // names this file. A file another user renamed meanwhile loses its
    // content wherever its name has gone (POSIX: cut to nothing through the
    // open file; Windows: an open file cannot be renamed, and is deleted
    // through its handle). The caller closes the file afterwards.
    virtual void Discard(File& file) = 0;
    // Gives the entry at from (a file, a folder, a link itself, never what a
    // link leads to) the free name to, on the same drive, in one step.
    // Exists, with nothing renamed, when something has that name already.
    virtual IoStatus Rename(const std::string& from, const std::string& to) = 0;
    // Puts workCopy, made by CreateWrite and synced and closed by its writer,
    // in the place of original, the file it was made from (still open from
    // OpenRead), in one step, and closes original. The work copy takes the
    // original's owner, group and permission bits. Changed (or, where the
    // system can tell, OpenForWriting), with nothing renamed and both files
    // as they are, when original is no longer the file it was when opened:
    // another file took its name, its size or last-write time changed, or
    // another program opened it for writing meanwhile. A read-only original
    // is refused with FileError, as is a work copy that is no longer the file
    // written; both files then stay as they are. Where the system can tell
    // that another program wrote to original after the last check, before
    // the rename, the replace stands and what it added to original goes onto
    // the end of the new file: WrittenWhileReplaced, or OpenedWhileReplaced
    // when it may write to the old file still or changed it without adding.
    virtual IoStatus Replace(File& workCopy, File& original) = 0;
    // Forces the folder's names onto the disk, as File::Sync does a file's
    // content: a rename by Replace survives a power cut only once its
    // folder is synced. Throws FileError naming the folder.
    virtual void SyncFolder(const std::string& path) = 0;
    // The room on the file system the folder is on; nothing when the folder
    // is not reached (missing, a link on its way) or the system cannot tell.
    virtual std::optional<DiskSpace> FreeSpace(const std::string& folderPath) = 0;

    virtual std::vector<DriveRoot> Drives() = 0;

    // The file systems met since the last call where OpenRead and Replace
    // find writers by searching every program's open files, having no
    // lease, for the log to say so once.
    virtual std::vector<WriterSearchNotice> TakeWriterSearchNotices() = 0;

    virtual LocalTime Now() = 0;
    // The name this machine goes by on its network, for a report to say
    // where it was made; empty when the system cannot tell.
    virtual std::string HostName() = 0;
    virtual void Sleep(int milliseconds) = 0;

    // The process's standard output, for what a person asked for; why not
    // when it could not all be written (a full disk, a closed pipe).
    virtual IoStatus WriteOutput(const std::string& text) = 0;
    // The process's standard error, for what a person at a terminal, the
    // scheduler's mail or the journal should see: whole lines, of one
    // priority, most of them errors. Where standard error is the journal,
    // each line carries its priority there.
    virtual void WriteErrorOutput(const std::string& text, Priority priority = Priority::Error) = 0;
    virtual bool ErrorOutputIsTerminal() = 0;
};

}  // namespace kov
