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
// Another run holds the drive's run lock. %s: the lock file.
inline constexpr const char* kRunInProgressLine = "ERROR Another Run Is in Progress, This Run Did Nothing: %s\r\n";

}  // namespace kov
