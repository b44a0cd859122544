#include "platform/win32/Win32Platform.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "platform/HeldFolder.h"
#include "platform/win32/FileSecurity.h"
#include "platform/win32/SystemError.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/WindowsApi.h"
#include "util/FileError.h"
#include "util/NameCompare.h"
#include "util/Wildcard.h"

namespace kov {
namespace {

std::vector<std::string> SplitComponents(const std::string& rest) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : rest) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

// The attributes a file's owner sets; the others (compressed, sparse...) are
// the file system's.
constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                      FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_TEMPORARY |
                                      FILE_ATTRIBUTE_OFFLINE;

bool Has(const FileIdentity& entry, DWORD attribute) { return (entry.attributes & attribute) != 0; }

bool IsLink(const FileIdentity& entry) { return Has(entry, FILE_ATTRIBUTE_REPARSE_POINT); }

bool IsPlainFile(const FileIdentity& entry) {
    return !Has(entry, FILE_ATTRIBUTE_DIRECTORY) && !Has(entry, FILE_ATTRIBUTE_REPARSE_POINT);
}

bool IsRealFolder(const FileIdentity& entry) { return Has(entry, FILE_ATTRIBUTE_DIRECTORY) && !IsLink(entry); }

// Windows refuses to change a read-only file, but Wine run by root does not:
// the attribute is checked here.
bool IsReadOnlyFile(const FileIdentity& entry) { return IsPlainFile(entry) && Has(entry, FILE_ATTRIBUTE_READONLY); }

// Opens the entry at a host path itself, never what a reparse point there
// leads to.
UniqueHandle OpenEntry(const std::wstring& host, DWORD access, DWORD share, DWORD disposition,
                       SECURITY_ATTRIBUTES* security = nullptr) {
    return UniqueHandle(::CreateFileW(host.c_str(), access, share, security, disposition,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// Opens the entry at a host path only to look at it (its attributes, its
// owner), whatever it is, even while another program holds it.
UniqueHandle OpenToLookAt(const std::wstring& host, DWORD access = 0) {
    return UniqueHandle(::CreateFileW(host.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL | access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

Opened Refused(IoStatus status) { return {nullptr, std::move(status)}; }

// Why a walk ended before its last name, or at the drive's root, where a
// file was wanted.
IoStatus WhyNotReached(const HeldPath& at) {
    if (at.reach == Reach::Link) return IoStatus::Code::Link;
    if (at.reach == Reach::Missing) return IoStatus::Code::Missing;
    if (at.reach == Reach::NoPermission) return IoStatus::Code::NoPermission;
    return IoStatus::Code::NotAFile;
}

// Why an entry that is there is no plain file.
IoStatus WhyNotPlain(const FileIdentity& entry) {
    return IsLink(entry) ? IoStatus::Code::Link : IoStatus::Code::NotAFile;
}

// Why the open of host failed with err: a folder or a link refuses an open
// as a file with "access denied", which is not what the operator should read.
IoStatus WhyNotOpened(const std::wstring& host, unsigned long err) {
    FileIdentity entry;
    if (err == ERROR_ACCESS_DENIED && IdentityAt(host, entry) && !IsPlainFile(entry)) return WhyNotPlain(entry);
    return IoStatusFromLastError(err);
}

// A plain file's handle as a File; for anything else, why not.
Opened PlainFile(UniqueHandle handle, const std::string& path, const std::wstring& host, bool appends) {
    if (!handle.IsOpen()) return Refused(WhyNotOpened(host, ::GetLastError()));
    FileIdentity entry;
    if (!IdentityOf(handle.Get(), entry)) return Refused(IoStatusFromLastError(::GetLastError()));
    if (!IsPlainFile(entry)) return Refused(WhyNotPlain(entry));
    return {std::make_unique<Win32File>(std::move(handle), path, host, appends), {}};
}

// Removes a file, or a link itself (a link to a folder is removed as a folder).
IoStatus RemoveEntry(const std::wstring& host, const FileIdentity& entry) {
    const bool removed = IsLink(entry) && Has(entry, FILE_ATTRIBUTE_DIRECTORY) ? ::RemoveDirectoryW(host.c_str())
                                                                               : ::DeleteFileW(host.c_str());
    if (!removed) return IoStatusFromLastError(::GetLastError());
    return {};
}

std::int64_t UnixSeconds(std::uint64_t fileTime) {
    // FILETIME counts 100 ns steps since 1601-01-01 UTC.
    return static_cast<std::int64_t>(fileTime / 10000000) - 11644473600LL;
}

std::uint64_t Ticks(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The entries of a host folder (ending in '\') matching pattern. Every long
// name is listed and matched here: the system's own matching would also take
// names whose 8.3 short names match.
std::vector<FindEntry> Matching(const std::wstring& folder, const std::string& pattern) {
    std::vector<FindEntry> entries;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                             nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        const std::string name = Utf8(found.cFileName);
        if (WildcardMatch(pattern, name))
            entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                               (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(entries.begin(), entries.end(),
              [](const FindEntry& a, const FindEntry& b) { return LessIgnoreCase(a.name, b.name); });
    return entries;
}

// Held without FILE_SHARE_DELETE, so that nobody can rename or remove the
// folder meanwhile: its path leads to it for as long as it is held.
class Win32HeldFolder : public HeldFolder {
public:
    Win32HeldFolder(Platform& platform, std::string path, FolderId identity, UniqueHandle folder)
        : HeldFolder(std::move(path), identity), platform_(platform), folder_(std::move(folder)) {}
    bool AtItsPath() override { return platform_.FolderIdentity(Path()) == Identity(); }

private:
    Platform& platform_;
    UniqueHandle folder_;
};

IoStatus WriteTo(DWORD standardHandle, const std::string& text) {
    const HANDLE handle = ::GetStdHandle(standardHandle);
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || text.empty()) return {};
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        // A console shows UTF-16 whatever its code page.
        const std::wstring wide = Utf16(text);
        DWORD written = 0;
        if (!::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr))
            return IoStatusFromLastError(::GetLastError());
        return {};
    }
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD put = 0;
        if (!::WriteFile(handle, text.data() + done, static_cast<DWORD>(text.size() - done), &put, nullptr))
            return IoStatusFromLastError(::GetLastError());
        if (put == 0) return {IoStatus::Code::Other, "nothing could be written"};
        done += put;
    }
    return {};
}

}  // namespace

Win32Platform::Win32Platform(DriveMap drives) : drives_(std::move(drives)) {}

std::optional<Win32Platform::SplitPath> Win32Platform::Split(const std::string& path) const {
    if (path.size() < 2 || path[1] != ':') return std::nullopt;
    const char letter = UpperCase(path[0]);
    if (letter < 'A' || letter > 'Z') return std::nullopt;

    std::string root = std::string(1, letter) + ":\\";
    if (!drives_.Drives().empty()) {
        const auto drive = drives_.Drives().find(letter);
        if (drive == drives_.Drives().end()) return std::nullopt;
        root = drive->second;
        while (!root.empty() && (root.back() == '\\' || root.back() == '/')) root.pop_back();
        root += '\\';
    }
    SplitPath split{Utf16(root), {}};
    for (const std::string& part : SplitComponents(path.substr(2))) {
        if (part == "." || part == "..") return std::nullopt;
        split.components.push_back(Utf16(part));
    }
    return split;
}

std::optional<std::wstring> Win32Platform::Resolve(const std::string& path) const {
    const auto split = Split(path);
    if (!split) return std::nullopt;
    std::wstring host = split->root;
    for (std::size_t i = 0; i < split->components.size(); ++i) host += (i ? L"\\" : L"") + split->components[i];
    return host;
}

std::string Win32Platform::HostPath(const std::string& path) const {
    const auto host = Resolve(path);
    return host ? Utf8(*host) : std::string();
}

HeldPath Win32Platform::Walk(const std::string& path) const {
    const auto split = Split(path);
    if (!split) return {};
    return WalkHeld(split->root, split->components);
}

Opened Win32Platform::OpenRead(const std::string& path) {
    const HeldPath at = Walk(path);
    if (at.reach != Reach::Reached || at.isRoot) return Refused(WhyNotReached(at));
    return PlainFile(OpenEntry(at.host, GENERIC_READ, 0, OPEN_EXISTING), path, at.host, false);
}

Opened Win32Platform::CreateWrite(const std::string& path) {
    const HeldPath at = Walk(path);
    if (at.reach != Reach::Reached || at.isRoot) return Refused(WhyNotReached(at));
    FileIdentity existing;
    if (IdentityAt(at.host, existing)) {
        if (IsRealFolder(existing)) return Refused(IoStatus::Code::NotAFile);
        if (IsReadOnlyFile(existing)) return Refused(IoStatus::Code::ReadOnly);
        if (IoStatus removed = RemoveEntry(at.host, existing); !removed.ok()) return Refused(std::move(removed));
    }
    // DELETE lets Discard remove it through its handle.
    return PlainFile(OpenEntry(at.host, GENERIC_READ | GENERIC_WRITE | DELETE, 0, CREATE_NEW, PrivateSecurity()),
                     path, at.host, false);
}

Opened Win32Platform::OpenAppend(const std::string& path) {
    const HeldPath at = Walk(path);
    if (at.reach != Reach::Reached || at.isRoot) return Refused(WhyNotReached(at));
    UniqueHandle handle = OpenEntry(at.host, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS, PrivateSecurity());
    if (!handle.IsOpen()) return Refused(WhyNotOpened(at.host, ::GetLastError()));
    FileIdentity entry;
    if (!IdentityOf(handle.Get(), entry)) return Refused(IoStatusFromLastError(::GetLastError()));
    if (IsReadOnlyFile(entry)) return Refused(IoStatus::Code::ReadOnly);
    // A file with another name too could be any file of the machine.
    if (entry.links > 1) return Refused(IoStatus::Code::Link);
    return PlainFile(std::move(handle), path, at.host, true);
}

LockOpened Win32Platform::OpenLock(const std::string& path) {
    const HeldPath at = Walk(path);
    if (at.reach != Reach::Reached || at.isRoot) return {nullptr, WhyNotReached(at)};
    UniqueHandle lock = OpenEntry(at.host, GENERIC_READ, 0, OPEN_ALWAYS, PrivateSecurity());
    const DWORD openError = lock.IsOpen() ? ERROR_SUCCESS : ::GetLastError();
    // What could not be opened as a file (a folder, a file another program
    // holds) is looked at all the same, to tell what it is and whose.
    const UniqueHandle look = lock.IsOpen() ? UniqueHandle() : OpenToLookAt(at.host);
    const HANDLE seen = lock.IsOpen() ? lock.Get() : look.Get();
    FileIdentity entry;
    if (seen == INVALID_HANDLE_VALUE || !IdentityOf(seen, entry)) return {nullptr, IoStatusFromLastError(openError)};
    if (IsLink(entry)) return {nullptr, {}, LockEntry::Link};
    if (Has(entry, FILE_ATTRIBUTE_DIRECTORY)) return {nullptr, {}, LockEntry::Folder};
    if (OwnedByOther(seen)) return {nullptr, {}, LockEntry::FileOfAnotherUser};
    if (entry.links > 1) return {nullptr, {}, LockEntry::FileWithMoreNames};
    if (!lock.IsOpen()) return {nullptr, IoStatusFromLastError(openError)};
    // Held without FILE_SHARE_DELETE, the name cannot be taken from the lock
    // from now on; it must still lead to the file opened.
    FileIdentity named;
    if (!IdentityAt(at.host, named) || !named.SameFile(entry)) return {nullptr, IoStatus::Code::Changed};
    return {std::make_unique<Win32File>(std::move(lock), path, at.host, false), {}};
}

std::optional<FileStatus> Win32Platform::Status(const std::string& path) {
    const HeldPath at = Walk(path);
    FileStatus status;
    status.isLink = true;
    if (at.reach == Reach::Link) return status;
    if (at.reach != Reach::Reached) return std::nullopt;
    const UniqueHandle entry = OpenToLookAt(at.host);
    FileIdentity identity;
    if (!entry.IsOpen() || !IdentityOf(entry.Get(), identity)) return std::nullopt;
    if (IsLink(identity)) return status;
    return FileStatus{false, Has(identity, FILE_ATTRIBUTE_DIRECTORY), Has(identity, FILE_ATTRIBUTE_READONLY),
                      OwnedByOther(entry.Get()), UnixSeconds(identity.lastWriteTime)};
}

// Every Windows file system takes names of up to 255 UTF-16 units.
bool Win32Platform::NameFits(const std::string& path) {
    constexpr std::size_t kLongestName = 255;
    const auto split = Split(path);
    if (!split || split->components.empty() || Walk(path).reach != Reach::Reached) return true;
    return split->components.back().size() <= kLongestName;
}

std::vector<FindEntry> Win32Platform::Find(const std::string& patternPath) {
    const auto cut = patternPath.find_last_of("\\/");
    if (cut == std::string::npos || cut + 1 == patternPath.size()) return {};
    const std::string pattern = patternPath.substr(cut + 1);
    // The pattern stands as the last component: every folder before it is
    // held while the folder is listed.
    const HeldPath at = Walk(patternPath);
    if (at.reach != Reach::Reached) return {};
    return Matching(at.host.substr(0, at.host.size() - Utf16(pattern).size()), pattern);
}

IoStatus Win32Platform::ListStatus(const std::string& folderPath) {
    const HeldPath at = Walk(folderPath + "\\*");
    if (at.reach != Reach::Reached) return WhyNotReached(at);
    WIN32_FIND_DATAW found;
    const HANDLE search =
        ::FindFirstFileExW(at.host.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        return err == ERROR_FILE_NOT_FOUND ? IoStatus() : IoStatusFromLastError(err);
    }
    ::FindClose(search);
    return {};
}

std::optional<FolderId> Win32Platform::FolderIdentity(const std::string& path) {
    const HeldPath at = Walk(path);
    if (at.reach != Reach::Reached) return std::nullopt;
    const UniqueHandle folder(::CreateFileW(at.host.c_str(), FILE_READ_ATTRIBUTES,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                            nullptr));
    FileIdentity identity;
    if (!folder.IsOpen() || !IdentityOf(folder.Get(), identity) || !IsRealFolder(identity)) return std::nullopt;
    return FolderId{identity.volume, identity.index};
}

std::unique_ptr<HeldFolder> Win32Platform::HoldFolder(const std::string& path) {
    const HeldPath at = Walk(path);
    if (at.reach != Reach::Reached || at.isRoot) return nullptr;
    UniqueHandle folder(::CreateFileW(at.host.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    FileIdentity identity;
    if (!folder.IsOpen() || !IdentityOf(folder.Get(), identity) || !IsRealFolder(identity) ||
        OwnedByOther(folder.Get()))
        return nullptr;
    return std::make_unique<Win32HeldFolder>(*this, path, FolderId{identity.volume, identity.index},
                                             std::move(folder));
}

bool Win32Platform::CreateFolder(const std::string& path) {
    const HeldPath at = Walk(path);
    return at.reach == Reach::Reached && !at.isRoot && ::CreateDirectoryW(at.host.c_str(), PrivateSecurity());
}

bool Win32Platform::RemoveFolder(const std::string& path) {
    const HeldPath at = Walk(path);
    FileIdentity entry;
    return at.reach == Reach::Reached && !at.isRoot && IdentityAt(at.host, entry) && IsRealFolder(entry) &&
           ::RemoveDirectoryW(at.host.c_str());
}

IoStatus Win32Platform::MakeFolderPrivate(const std::string& path) {
    const HeldPath at = Walk(path);
    if (at.reach != Reach::Reached) return WhyNotReached(at);
    if (at.isRoot) return IoStatus::Code::NoPermission;
    const UniqueHandle folder = OpenToLookAt(at.host, WRITE_DAC);
    FileIdentity entry;
    if (!folder.IsOpen() || !IdentityOf(folder.Get(), entry)) return IoStatusFromLastError(::GetLastError());
    if (!IsRealFolder(entry)) return WhyNotPlain(entry);
    if (OwnedByOther(folder.Get())) return IoStatus::Code::NoPermission;
    if (const unsigned long err = GivePrivateAcl(folder.Get())) return IoStatusFromLastError(err);
    return {};
}

IoStatus Win32Platform::DeleteFile(const std::string& path) {
    const HeldPath at = Walk(path);
    if (at.reach != Reach::Reached || at.isRoot) return WhyNotReached(at);
    FileIdentity entry;
    if (!IdentityAt(at.host, entry)) return IoStatusFromLastError(::GetLastError());
    if (IsRealFolder(entry)) return IoStatus::Code::NotAFile;
    if (IsReadOnlyFile(entry)) return IoStatus::Code::ReadOnly;
    return RemoveEntry(at.host, entry);
}

void Win32Platform::Discard(File& file) {
    auto& own = dynamic_cast<Win32File&>(file);
    // An open file is held without sharing, so nobody renamed it: it goes
    // through its handle when closed.
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (own.Handle() != INVALID_HANDLE_VALUE &&
        ::SetFileInformationByHandle(own.Handle(), FileDispositionInfo, &disposition, sizeof disposition))
        return;
    FileIdentity named;
    if (IdentityAt(own.HostPath(), named) && named.SameFile(own.Opened())) ::DeleteFileW(own.HostPath().c_str());
}

IoStatus Win32Platform::Rename(const std::string& from, const std::string& to) {
    const HeldPath source = Walk(from);
    if (source.reach != Reach::Reached || source.isRoot) return WhyNotReached(source);
    const HeldPath target = Walk(to);
    if (target.reach != Reach::Reached || target.isRoot) return WhyNotReached(target);
    // Without MOVEFILE_REPLACE_EXISTING nothing at the new name is replaced;
    // a reparse point is moved itself, not what it leads to.
    if (!::MoveFileExW(source.host.c_str(), target.host.c_str(), MOVEFILE_WRITE_THROUGH))
        return IoStatusFromLastError(::GetLastError());
    return {};
}

IoStatus Win32Platform::Replace(File& workCopyFile, File& originalFile) {
    auto& work = dynamic_cast<Win32File&>(workCopyFile);
    auto& original = dynamic_cast<Win32File&>(originalFile);
    const FileIdentity target = original.Now();
    if (Has(target, FILE_ATTRIBUTE_READONLY))
        throw FileError(FileError::Cause::AccessDenied, original.Path(), "the file is read-only");
    if (!original.UnchangedSinceOpen()) {
        original.Close();
        return IoStatus::Code::Changed;
    }
    // The owner, group, access list and attributes go onto the work copy
    // through a handle of its own, so a link put at its name meanwhile
    // cannot divert them.
    UniqueHandle copy = OpenEntry(work.HostPath(), READ_CONTROL | WRITE_DAC | WRITE_OWNER | FILE_WRITE_ATTRIBUTES, 0,
                                  OPEN_EXISTING);
    FileIdentity copied;
    if (!copy.IsOpen() || !IdentityOf(copy.Get(), copied) || !copied.SameFile(work.Opened()))
        throw FileError(FileError::Cause::Generic, work.Path(), "the work copy was replaced by another file");
    if (const unsigned long err = CopySecurity(original.Handle(), copy.Get())) throw FileErrorFromLastError(err, work.Path());
    FILE_BASIC_INFO basic {};  // times of 0 stay as they are
    basic.FileAttributes = target.attributes & kSettableAttributes;
    if (!::SetFileInformationByHandle(copy.Get(), FileBasicInfo, &basic, sizeof basic))
        throw FileErrorFromLastError(::GetLastError(), work.Path());
    copy.Reset();

    // Windows renames no file that is open without sharing: the original is
    // closed first, its folders held so that none is swapped meanwhile.
    const HeldPath folders = Walk(original.Path());
    if (folders.reach != Reach::Reached || folders.host != original.HostPath())
        throw FileError(FileError::Cause::Generic, original.Path(), "a folder on its path was replaced");
    original.Close();
    if (!::MoveFileExW(work.HostPath().c_str(), original.HostPath().c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw FileErrorFromLastError(::GetLastError(), original.Path());
    return {};
}

// Replace renames with MOVEFILE_WRITE_THROUGH, which returns only once the
// new name is on the disk: there is nothing left to force.
void Win32Platform::SyncFolder(const std::string&) {}

std::optional<DiskSpace> Win32Platform::FreeSpace(const std::string& folderPath) {
    const HeldPath at = Walk(folderPath);
    if (at.reach != Reach::Reached) return std::nullopt;
    FileIdentity folder;
    if (!at.isRoot && (!IdentityAt(at.host, folder) || !IsRealFolder(folder))) return std::nullopt;
    std::wstring host = at.host;
    if (host.back() != L'\\') host += L'\\';
    ULARGE_INTEGER available {}, total {};
    if (!::GetDiskFreeSpaceExW(host.c_str(), &available, &total, nullptr)) return std::nullopt;
    return DiskSpace{static_cast<std::int64_t>(available.QuadPart), static_cast<std::int64_t>(total.QuadPart)};
}

std::vector<DriveRoot> Win32Platform::Drives() {
    std::vector<DriveRoot> roots;
    if (!drives_.Drives().empty()) {
        for (const auto& [letter, folder] : drives_.Drives())
            roots.push_back({std::string(1, letter) + ":\\", DriveType::Fixed});
        return roots;
    }
    wchar_t buffer[512];
    const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(std::size(buffer)), buffer);
    if (length == 0 || length >= std::size(buffer)) return roots;
    for (const wchar_t* root = buffer; *root; root += std::wcslen(root) + 1) {
        const UINT type = ::GetDriveTypeW(root);
        roots.push_back({Utf8(root), type <= DRIVE_RAMDISK ? static_cast<DriveType>(type) : DriveType::Unknown});
    }
    return roots;
}

LocalTime Win32Platform::Now() {
    // One reading of the clock gives both the local time and the moment.
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    SYSTEMTIME utc, local;
    ::FileTimeToSystemTime(&now, &utc);
    ::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    return LocalTime{local.wYear,   local.wMonth,  local.wDay, local.wHour, local.wMinute,
                     local.wSecond, UnixSeconds(Ticks(now))};
}

std::string Win32Platform::HostName() {
    DWORD size = 0;
    ::GetComputerNameExW(ComputerNameDnsHostname, nullptr, &size);
    std::wstring name(size, L'\0');
    if (size == 0 || !::GetComputerNameExW(ComputerNameDnsHostname, name.data(), &size)) return "";
    name.resize(size);
    return Utf8(name);
}

void Win32Platform::Sleep(int milliseconds) { ::Sleep(static_cast<DWORD>(std::max(milliseconds, 0))); }

IoStatus Win32Platform::WriteOutput(const std::string& text) { return WriteTo(STD_OUTPUT_HANDLE, text); }

// Windows has no journal behind standard error: the run's summary goes to
// the event log with its priority (WriteApplicationEvent).
void Win32Platform::WriteErrorOutput(const std::string& text, Priority) { WriteTo(STD_ERROR_HANDLE, text); }

bool Win32Platform::ErrorOutputIsTerminal() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

std::unique_ptr<Platform> MakeHostPlatform(const DriveMap& drives) { return std::make_unique<Win32Platform>(drives); }

bool HostHasDriveLetters() { return true; }

// Room for the "\*.*" of its listing.
std::size_t LongestFolderPath() { return MAX_PATH - 1 - 4; }

}  // namespace kov
