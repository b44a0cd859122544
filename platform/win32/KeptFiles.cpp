/*
 * Keeps small files in two kinds of host folder: a state folder, which must be private, and a
 * folder shared with another reader. Replacing, locking and making an unnamed file first pass the
 * folder through one check, which makes a missing state folder and turns down a link, a foreign
 * owner or a loose access list; reading has a lighter test of its own. Failures surface as an
 * exception when replacing, as a status when opening and as an empty string when reading.
 */
#include "platform/KeptFiles.h"

#include <stdexcept>
#include <utility>

#include "platform/win32/FileSecurity.h"
#include "platform/win32/MoveOverTarget.h"
#include "platform/win32/SystemError.h"
#include "platform/win32/UniqueHandle.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"

#include <aclapi.h>

namespace kov {
namespace {

std::string KindName(KeptFolder kind) { return kind == KeptFolder::State ? "state folder " : "textfile folder "; }

DWORD AttributesOf(const std::string& hostPath) { return ::GetFileAttributesW(Utf16(hostPath).c_str()); }

std::string ParentOf(const std::string& folder) {
    // The search starts before the last character, so a trailing separator does not count as the
    // cut: "C:\data\state\" has 14 characters, the search starts at index 12, finds the separator
    // at 7 and gives "C:\data".
    const auto cut = folder.find_last_of("\\/", folder.size() > 1 ? folder.size() - 2 : 0);
    return cut == std::string::npos ? folder : folder.substr(0, cut);
}

// Answers true when the access list cannot be read, so a folder that cannot be judged is refused
// rather than accepted.
bool LetsOthersIn(HANDLE folder) {
    PACL acl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(folder, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &acl, nullptr,
                          &descriptor) != ERROR_SUCCESS)
        return true;
    // acl points into descriptor, so it must be judged before LocalFree releases that block.
    const bool others = !OnlyTrustedMayReadOrWrite(acl);
    ::LocalFree(descriptor);
    return others;
}

// The problem of a folder that is there, as KeptFolderProblem says it.
std::string ExistingFolderProblem(const std::string& folder, KeptFolder kind) {
    const DWORD attributes = AttributesOf(folder);
    // Tested before the folder attribute, because a junction or a link to a folder carries both
    // attributes and would pass as a folder.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return KindName(kind) + folder + " is a link (a reparse point), which is never followed; name the folder itself";
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return KindName(kind) + folder + " is not a folder; name a folder";
    // The shared folder is done here: its owner and access list are its reader's concern, and only
    // the state folder must be private.
    if (kind != KeptFolder::State) return "";
    // READ_CONTROL is enough to read the owner and the access list. FILE_FLAG_BACKUP_SEMANTICS is
    // needed to open a folder at all, and the reparse flag keeps a link put here since the
    // attribute test from being followed.
    const UniqueHandle handle(::CreateFileW(Utf16(folder).c_str(), READ_CONTROL,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                            nullptr));
    if (!handle.IsOpen()) return KindName(kind) + folder + ": " + SystemMessage(::GetLastError());
    // The owner matters even when the access list is tight, since an owner may rewrite that list
    // at will.
    if (OwnedByOther(handle.Get()))
        return KindName(kind) + folder +
               " belongs to another account; it must belong to SYSTEM, Administrators or the account running "
               "kov_pci_util";
    if (LetsOthersIn(handle.Get()))
        return KindName(kind) + folder +
               " may be read or written by others than SYSTEM and Administrators; make it private with: icacls \"" +
               folder + "\" /inheritance:r /grant:r *S-1-5-18:(OI)(CI)F *S-1-5-32-544:(OI)(CI)F";
    return "";
}

// The state folder is made, private, when missing; the other must be there.
// Throws std::runtime_error with the folder's problem.
void MakeOrCheckKeptFolder(const std::string& hostFolder, KeptFolder kind) {
    // ERROR_ALREADY_EXISTS is no failure: another process may make the folder between the look and
    // the call. Whoever made it, the check below still decides whether it is fit for use.
    if (kind == KeptFolder::State && AttributesOf(hostFolder) == INVALID_FILE_ATTRIBUTES &&
        !::CreateDirectoryW(Utf16(hostFolder).c_str(), PrivateSecurity()) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        throw std::runtime_error("cannot make the state folder " + hostFolder + ": " +
                                 SystemMessage(::GetLastError()));
    if (const std::string problem = KeptFolderProblem(hostFolder, kind); !problem.empty())
        throw std::runtime_error(problem);
}

}  // namespace

// Only looks and makes nothing, so it can be asked ahead of the first write. An empty string means
// no problem, which includes a missing state folder whose parent is a folder, as
// MakeOrCheckKeptFolder can then make it.
std::string KeptFolderProblem(const std::string& hostFolder, KeptFolder kind) {
    if (AttributesOf(hostFolder) != INVALID_FILE_ATTRIBUTES) return ExistingFolderProblem(hostFolder, kind);
    if (kind == KeptFolder::SharedWithReader)
        return KindName(kind) + hostFolder + " does not exist; create it, or name the folder its reader uses";
    const DWORD parent = AttributesOf(ParentOf(hostFolder));
    if (parent != INVALID_FILE_ATTRIBUTES && (parent & FILE_ATTRIBUTE_DIRECTORY)) return "";
    return KindName(kind) + hostFolder + " does not exist and cannot be made in " + ParentOf(hostFolder) +
           "; create it";
}

// The temporary name ends in the process id, not in .prom, so that the
// exporter skips it; one left by a run that crashed is replaced.
void ReplaceKeptFile(const std::string& hostFolder, KeptFolder kind, const std::string& name,
                     const std::string& content) {
    MakeOrCheckKeptFolder(hostFolder, kind);

    const std::string path = hostFolder + "\\" + name;
    // Lies in the target's own folder because the final move is a rename within one volume. For
    // the name "a.prom" and process 4120 it is "a.prom.4120".
    const std::wstring temporary = Utf16(path + "." + std::to_string(::GetCurrentProcessId()));
    // The state file gets the private access list; the other inherits the
    // folder's, which lets its reader in.
    SECURITY_ATTRIBUTES* security = kind == KeptFolder::State ? PrivateSecurity() : nullptr;
    // CREATE_NEW matters for the access list: security attributes apply only to a file the call
    // creates, so opening a leftover would keep whatever list it had.
    const auto create = [&] {
        return UniqueHandle(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, security, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    };
    UniqueHandle file = create();
    // The leftover is deleted and the creation tried once more; a second failure, or a failed
    // delete, falls through to the error below.
    if (!file.IsOpen() && ::GetLastError() == ERROR_FILE_EXISTS && ::DeleteFileW(temporary.c_str())) file = create();
    if (!file.IsOpen()) throw std::runtime_error("cannot write " + path + ": " + SystemMessage(::GetLastError()));
    // The handle is given away because it must be closed before the move. The error is taken from
    // the return value, as the cleanup after a failure may overwrite GetLastError.
    if (const DWORD err = WriteAndMoveOverTarget(std::move(file), temporary, path, content); err != ERROR_SUCCESS)
        throw std::runtime_error("cannot write " + path + ": " + SystemMessage(err));
}

// The file has a name while it is open, but no other program may open it
// (share mode 0), and the system deletes it when its handle closes, which
// the end of the process does too.
Opened CreateUnnamedStateFile(const std::string& hostFolder, const std::string& path) {
    try {
        MakeOrCheckKeptFolder(hostFolder, KeptFolder::State);
    } catch (const std::runtime_error& error) {
        return {nullptr, {IoStatus::Code::Other, error.what()}};
    }
    // Counts through the whole process, so several unnamed files can be open at once under
    // different names.
    static unsigned serial = 0;
    // Goes round again only when the name is taken: if "unnamed.4120.1" exists, the next try is
    // "unnamed.4120.2". Any other error ends the loop with a status, so a full disk or a denied
    // folder cannot spin here.
    for (;;) {
        const std::wstring host = Utf16(hostFolder + "\\unnamed." + std::to_string(::GetCurrentProcessId()) + "." +
                                        std::to_string(++serial));
        UniqueHandle file(::CreateFileW(host.c_str(), GENERIC_READ | GENERIC_WRITE, 0, PrivateSecurity(), CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE |
                                            FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr));
        // Messages about the file will name path, the caller's own name for it, while host is
        // where it really lies.
        if (file.IsOpen()) return {std::make_unique<Win32File>(std::move(file), path, host, false), {}};
        const DWORD err = ::GetLastError();
        if (err != ERROR_FILE_EXISTS)
            return {nullptr,
                    {IoStatus::Code::Other, "cannot make a file in the state folder " + hostFolder + ": " +
                                                SystemMessage(err)}};
    }
}

// Share mode 0: while it is open, nobody may open, remove or rename it.
Opened OpenStateLock(const std::string& hostFolder, const std::string& name) {
    const std::string path = hostFolder + "\\" + name;
    try {
        MakeOrCheckKeptFolder(hostFolder, KeptFolder::State);
    } catch (const std::runtime_error& error) {
        return {nullptr, {IoStatus::Code::Other, error.what()}};
    }
    const std::wstring host = Utf16(path);
    // OPEN_ALWAYS makes the file or takes the one that is there, and the file may stay behind
    // between runs: the lock is the open handle, not the file's existence. Read access is enough,
    // since nothing is written to it.
    UniqueHandle lock(::CreateFileW(host.c_str(), GENERIC_READ, 0, PrivateSecurity(), OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!lock.IsOpen()) {
        const DWORD err = ::GetLastError();
        // Told apart from other failures so that the caller can see that somebody holds the lock.
        if (err == ERROR_SHARING_VIOLATION) return {nullptr, IoStatus::Code::Held};
        return {nullptr, {IoStatus::Code::Other, "cannot open " + path + ": " + SystemMessage(err)}};
    }
    FileIdentity entry;
    const DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    // The private access list reaches only a newly made file, so one that was already there is
    // examined through the open handle. A link count other than 1 means the file has another name
    // elsewhere. Returning here closes the handle and lets the lock go.
    if (!IdentityOf(lock.Get(), entry) || (entry.attributes & notPlain) != 0 || entry.links != 1 ||
        OwnedByOther(lock.Get()))
        return {nullptr, {IoStatus::Code::Other, path + " is not a lock file of this user"}};
    return {std::make_unique<Win32File>(std::move(lock), path, host, false), {}};
}

// Gives "" for a missing folder or file, a link, or anything that cannot be opened, so the caller
// cannot tell these from an empty file. Unlike the writers, it neither makes the folder nor checks
// its owner.
std::string ReadKeptFile(const std::string& hostFolder, const std::string& name) {
    const DWORD folder = AttributesOf(hostFolder);
    if (folder == INVALID_FILE_ATTRIBUTES || (folder & FILE_ATTRIBUTE_REPARSE_POINT)) return "";
    const UniqueHandle file(::CreateFileW(Utf16(hostFolder + "\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    // Opening a reserved device name can succeed too; the type test keeps the loop from reading a
    // console or a pipe.
    if (!file.IsOpen() || ::GetFileType(file.Get()) != FILE_TYPE_DISK) return "";
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
    return content;
}

}  // namespace kov
