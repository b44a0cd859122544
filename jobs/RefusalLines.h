#pragma once

namespace kov {

// Log lines of any job for what it refuses to touch on a drive that others
// write, beside the texts of each job's own table.

// A job folder or the scratch folder is a link, or a folder on its path is.
// %s: the folder.
inline constexpr const char* kFolderIsLinkLine = "ERROR Folder Is a Link, Not Followed: %s\r\n";
// A job folder's name, or that of a folder on its path, is the name of more
// than one entry ignoring case; the job leaves them all. %s: the path as far
// as that name, then the entries as found ("BDrive and bdrive").
inline constexpr const char* kFolderNameAmbiguousLine = "ERROR Folder Name Ambiguous: %s is both %s\r\n";
// A link where a job expects a file. %s: the name, then the full path.
inline constexpr const char* kFileIsLinkLine = "ERROR File Is a Link, Not Followed: %s in %s\r\n";
// Another program wrote to the file (or put another file in its place) while
// it was being rewritten; it stays as it is. %s: the name, then the full path.
inline constexpr const char* kFileChangedLine =
    "ERROR File Changed by Another Program, Left for the Next Run: %s in %s\r\n";
// Another program wrote to the file after its last check, just as the
// rewrite took its place: what it added is on the file still unprotected,
// and the next run protects it. %s: the name, then the full path.
inline constexpr const char* kWrittenWhileReplacedLine =
    "ERROR Records Written While the File Was Replaced, Kept Unprotected for the Next Run: %s in %s\r\n";
// Another program opened the file for writing then and may still write to
// the old file, which has no name any more, or changed it without adding
// to it: what it writes there is lost. %s: the name, then the full path.
inline constexpr const char* kOpenedWhileReplacedLine =
    "ERROR File Opened for Writing While It Was Replaced, Records Written Since May Be Lost: %s in %s\r\n";
// An archive written to that way: what was added follows the archive's end,
// kept there; ZIP readers pass over it, and later runs cannot open the
// archive and leave it as it is. %s: the name, then the full path.
inline constexpr const char* kArchiveWrittenWhileReplacedLine =
    "ERROR Archive Written While It Was Replaced, Added Bytes Kept After Its End: %s in %s\r\n";
// Why a processor failed on a file, written just before the job's own error
// line. %s: the reason ("held by another program"), the name, then the full
// path (of the work copy, for the work copy's line).
inline constexpr const char* kFileNotOpenedLine = "ERROR File Not Opened, %s: %s in %s\r\n";
inline constexpr const char* kWorkCopyNotMadeLine = "ERROR Work Copy Not Made, %s: %s in %s\r\n";
inline constexpr const char* kFileNotReadLine = "ERROR File Not Read to Its End, %s: %s in %s\r\n";
// A member a job takes could not be extracted, so it keeps what it holds.
// %s: the reason, the member's name, then the archive's full path.
inline constexpr const char* kMemberNotExtractedLine = "ERROR Member Not Extracted, %s: %s in %s\r\n";
// The drive lacks the room to rewrite a file or unpack a member without
// eating into its reserve; it stays as it is until a run finds the room.
// %s: the reason ("not enough free space (needs ...)"), the name, then the
// full path (of the file; of the archive, for a member).
inline constexpr const char* kFileLeftLine = "ERROR File Left for the Next Run, %s: %s in %s\r\n";
inline constexpr const char* kMemberLeftLine = "ERROR Member Left for the Next Run, %s: %s in %s\r\n";
// The file system of a folder gives no read lease, so programs writing to a
// file are found by the files every program has open: said once per run and
// file system. %s: the folder where it was met first. When the open files of
// some programs (those of other users, when not run as root), or of any,
// cannot be looked at, their writes to a file being rewritten are not seen:
// an error line says so.
inline constexpr const char* kWritersFoundByOpenFilesLine =
    "NOTE Leases Unavailable on the File System of %s, Writers Found by Their Open Files\r\n";
inline constexpr const char* kSomeWritersNotSeenLine =
    "ERROR Leases Unavailable on the File System of %s, Open Files of Some Programs Not Seen\r\n";
inline constexpr const char* kWritersNotSeenLine =
    "ERROR Leases Unavailable on the File System of %s, Writers Not Seen\r\n";
// The scratch folder exists but belongs to another user. %s: the folder.
inline constexpr const char* kScratchNotOwnLine = "ERROR Scratch Folder Belongs to Another User: %s\r\n";
// The scratch folder of the running user could not be made private to it.
// %s: the reason, then the folder.
inline constexpr const char* kScratchNotPrivateLine = "ERROR Scratch Folder Not Made Private, %s: %s\r\n";
// The scratch folder could not be made ready (created, opened, marked): the
// job ends there. %s: the reason, then the folder.
inline constexpr const char* kScratchNotMadeLine = "ERROR Scratch Folder Not Made, %s: %s\r\n";
// Another program renamed the scratch folder while an archive was worked on
// there: the archive stays as it is, and what was unpacked is removed. %s:
// the scratch folder, then the archive's full path.
inline constexpr const char* kScratchMovedLine =
    "ERROR Scratch Folder Moved During the Run, Archive Left for the Next Run: %s, %s\r\n";
// Something other than a lock of the running user had the run lock's name
// and was moved out of the way. %s: what it was ("a link"), the lock file,
// then the path it has now.
inline constexpr const char* kNotARunLockLine = "ERROR Not a Run Lock, Moved Aside: %s at %s, now %s\r\n";
// The state folder holds no run lock of this run, only the drive does.
// %s: why.
inline constexpr const char* kDriveLockOnlyLine = "ERROR Run Lock Kept on the Drive Only: %s\r\n";
// Another run holds the drive's run lock. %s: the lock file.
inline constexpr const char* kRunInProgressLine = "ERROR Another Run Is in Progress, This Run Did Nothing: %s\r\n";

}  // namespace kov
