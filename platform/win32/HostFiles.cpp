/*
 * Reads and writes the settings file and makes new private files, with access ruled by owner and
 * access list. Reading opens the file first, checks its type and security through that same
 * handle, and only then takes its bytes. Writing checks the path, makes the folder if needed,
 * fills a fresh file beside the target and moves it over. Failures throw with the path and the
 * system's message, except in CreateNewPrivateFile, which returns null and gives the reason in
 * failure.
 */
#include "platform/HostFiles.h"

#include <cctype>
#include <stdexcept>
#include <utility>

#include "platform/Environment.h"
#include "platform/win32/FileSecurity.h"
#include "platform/win32/MoveOverTarget.h"
#include "platform/win32/SystemError.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/WindowsApi.h"

#include <aclapi.h>
#include <sddl.h>

namespace kov {
namespace {

std::runtime_error Failure(const std::string& what, const std::string& path, DWORD err) {
    return std::runtime_error(what + " " + path + ": " + SystemMessage(err));
}

std::string SidText(PSID sid) {
    wchar_t* text = nullptr;
    // Used only to word a message, so a SID that cannot be turned into text is no failure of its
    // own.
    if (!::ConvertSidToStringSidW(sid, &text)) return "an unknown account";
    const std::string sidText = Utf8(text);
    ::LocalFree(text);
    return sidText;
}

// Refuses a settings file whose owner or access list lets others than
// SYSTEM, Administrators and the running account change it or read it.
void CheckPrivate(HANDLE file, const std::string& hostPath) {
    PSID owner = nullptr;
    PACL acl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD err = ::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                        &owner, nullptr, &acl, nullptr, &descriptor);
    if (err != ERROR_SUCCESS) throw Failure("cannot read the access list of", hostPath, err);
    // owner and acl point into descriptor, so both verdicts and the owner's text are taken before
    // it is freed; the throws come after, so that none of them leaks it.
    const bool trustedOwner = owner && IsTrustedOwner(owner);
    const std::string ownerText = owner ? SidText(owner) : "nobody";
    const bool isPrivate = OnlyTrustedMayReadOrWrite(acl);
    ::LocalFree(descriptor);
    if (!trustedOwner)
        throw std::runtime_error(hostPath + " belongs to " + ownerText +
                                 "; it must belong to SYSTEM, Administrators or the user running this program");
    if (!isPrivate)
        throw std::runtime_error(hostPath +
                                 " may be read or written by others than SYSTEM and Administrators; write it anew "
                                 "with kov_pci_settings, or make it private with: icacls \"" +
                                 hostPath + "\" /inheritance:r /grant:r *S-1-5-18:F *S-1-5-32-544:F");
}

std::string FolderOf(const std::string& path) {
    // Either slash ends the folder: "C:\a/settings.ini" gives "C:\a". A bare file name gives an
    // empty string, which WritePrivateFile takes as no folder to make.
    const auto cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

DWORD AttributesOf(const std::string& hostPath) { return ::GetFileAttributesW(Utf16(hostPath).c_str()); }

std::string ProgramDataFolder() {
    const std::string programData = EnvironmentVariable("ProgramData");
    return (programData.empty() ? "C:\\ProgramData" : programData) + "\\KOV_PCI_UTIL";
}

}  // namespace

std::string DefaultSettingsPath() { return ProgramDataFolder() + "\\settings.ini"; }

std::string DefaultStateFolder() { return ProgramDataFolder(); }

bool IsAbsoluteHostPath(const std::string& hostPath) {
    // "C:\x" and "C:/x" pass, and so does "\\server\share". "C:x" does not, since Windows takes it
    // from the current folder of drive C, nor does "\x", which depends on the current drive.
    const bool fromDrive = hostPath.size() >= 3 && std::isalpha(static_cast<unsigned char>(hostPath[0])) &&
                           hostPath[1] == ':' && (hostPath[2] == '\\' || hostPath[2] == '/');
    return fromDrive || hostPath.rfind("\\\\", 0) == 0;
}

// A link at the path is followed, so the administrator may keep the file
// elsewhere; what is checked is the file that was opened.
std::string ReadPrivateFile(const std::string& hostPath) {
    const DWORD attributes = AttributesOf(hostPath);
    // CreateFileW would refuse a folder with a plain access error; asking first gives a message
    // that names the real cause. A path that is missing goes on to the open, which reports it.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw std::runtime_error(hostPath + " is a folder, not a settings file");
    // Sharing only reads keeps others from opening the file to write or delete it while it is
    // checked and read, and the open fails if someone has it open for writing already.
    // READ_CONTROL is what CheckPrivate needs to see the owner and list.
    const UniqueHandle file(::CreateFileW(Utf16(hostPath).c_str(), GENERIC_READ | READ_CONTROL, FILE_SHARE_READ,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen()) throw Failure("cannot open", hostPath, ::GetLastError());
    // Tested before any read, because reading a pipe or console could wait forever.
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
        throw std::runtime_error(hostPath + " is not a regular file (a pipe or device)");
    CheckPrivate(file.Get(), hostPath);

    std::string content;
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr))
            throw Failure("cannot read", hostPath, ::GetLastError());
        // A read that succeeds with no bytes is the end of the file; an empty file gives an empty
        // string.
        if (got == 0) break;
        content.append(buffer, got);
    }
    return content;
}

// The new content goes to a new file beside it, created exclusively with
// the settings' access list (a file made anew takes the list it is given; an
// old one would keep its own), and is moved over the file. A link at the
// path is refused rather than replaced.
void WritePrivateFile(const std::string& hostPath, const std::string& content) {
    const DWORD attributes = AttributesOf(hostPath);
    // These are the attributes of the link itself, not of its target. A link to a folder has both
    // flags, so testing for the link first gives it the fitting message.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        throw std::runtime_error(hostPath + " is a symbolic link; name the file it leads to instead");
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw std::runtime_error(hostPath + " is a folder, not a settings file");

    // Unlike PrivateAcl, this list does not name the running account, which can open the file
    // later only as SYSTEM or an administrator.
    SecurityAttributes security(kSystemAndAdministratorsAcl);
    // The settings folder is made on first use, as private as the file.
    const std::string folder = FolderOf(hostPath);
    // Only the last folder of the path is made; if its parent is missing too, CreateDirectoryW
    // fails and this throws. A folder that exists keeps the access list it has.
    if (!folder.empty() && !HostFolderExists(folder) && !::CreateDirectoryW(Utf16(folder).c_str(), security.Get()))
        throw Failure("cannot create", folder, ::GetLastError());

    // Being in the target's own folder, the new file is on the same volume, so the move need not
    // copy it.
    const std::wstring temporary = Utf16(hostPath + ".new");
    // A file or link left at the temporary name is removed, never written through.
    ::DeleteFileW(temporary.c_str());
    // The result of the delete is not looked at, since CREATE_NEW fails if the name is still taken
    // or has been taken again meanwhile. Sharing nothing keeps others from opening the file while
    // it is filled.
    UniqueHandle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, security.Get(), CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.IsOpen()) throw Failure("cannot create", hostPath + ".new", ::GetLastError());
    // The handle is given away here, so file must not be used afterwards.
    if (const DWORD err = WriteAndMoveOverTarget(std::move(file), temporary, hostPath, content); err != ERROR_SUCCESS)
        throw Failure("cannot write", hostPath, err);
}

std::unique_ptr<File> CreateNewPrivateFile(const std::string& hostPath, std::string& failure) {
    const std::wstring host = Utf16(hostPath);
    // CREATE_NEW makes the test for an existing file and the creation one step, so two programs
    // cannot both get the same name. failure is written only when null is returned.
    UniqueHandle file(::CreateFileW(host.c_str(), GENERIC_READ | GENERIC_WRITE, 0, PrivateSecurity(), CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.IsOpen()) {
        // Taken before anything else is called, since a later system call may overwrite it.
        const DWORD err = ::GetLastError();
        failure = err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS ? "it exists already; name a new file"
                                                                           : SystemMessage(err);
        return nullptr;
    }
    return std::make_unique<Win32File>(std::move(file), hostPath, host, false);
}

bool HostFolderExists(const std::string& hostPath) {
    const DWORD attributes = AttributesOf(hostPath);
    // INVALID_FILE_ATTRIBUTES has every bit set, the folder bit too, so a missing path would pass
    // for a folder without the first test.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A folder at the path counts as well, and a path whose attributes cannot be read, for want of
// rights for example, counts as absent.
bool HostFileExists(const std::string& hostPath) { return AttributesOf(hostPath) != INVALID_FILE_ATTRIBUTES; }

}  // namespace kov
