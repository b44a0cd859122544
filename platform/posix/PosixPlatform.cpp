/*
 * Carries out file and folder operations on drive-letter paths by turning a path into an open
 * folder descriptor plus a last name, then acting on that entry relative to the descriptor.
 * Components picks the starting folder, a drive's root or a held folder above the path, and Walk
 * and OpenFolder go on from there. Opened files come back as PosixFile objects carrying an
 * exclusive flock, which other opens here test for. An operation that adds or removes a name takes
 * the folder's stamp before the change and reports the name to folderNames_ after it, so that
 * order must stay.
 */
#include "platform/posix/PosixPlatform.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>
#include <utility>

#include "platform/Environment.h"
#include "platform/HeldFolder.h"
#include "util/NameCompare.h"
#include "util/Wildcard.h"
#include "platform/JournalStream.h"
#include "platform/posix/FdTransfer.h"
#include "platform/posix/FileLease.h"
#include "platform/posix/FolderWalk.h"
#include "platform/posix/HostPathResolver.h"
#include "platform/posix/OpenFileWriters.h"
#include "platform/posix/PosixFile.h"
#include "platform/posix/SystemError.h"

namespace kov {
namespace {

// Only the owner's write bit counts: 0444 is read-only, 0644 is not. Root gets the same answer,
// although the system would let it write.
bool IsReadOnlyMode(mode_t mode) { return (mode & S_IWUSR) == 0; }

Opened Refused(IoStatus status) { return {nullptr, std::move(status)}; }

// Why a walk ended before its last name, or at the drive's root, where a
// file was wanted.
IoStatus WhyNotReached(const Location& at) {
    if (at.reach == Reach::Link) return IoStatus::Code::Link;
    if (at.reach == Reach::Missing) return IoStatus::Code::Missing;
    if (at.reach == Reach::NoPermission) return IoStatus::Code::NoPermission;
    // A walk that reached a drive's root with no name left also ends here, since a root is a
    // folder.
    return IoStatus::Code::NotAFile;
}

// Why the entry, looked at without following a link, is no plain file.
IoStatus WhyNotPlain(const struct stat& st) {
    return S_ISLNK(st.st_mode) ? IoStatus::Code::Link : IoStatus::Code::NotAFile;
}

// The entry itself, a link not followed.
bool StatAt(int folder, const std::string& name, struct stat& st) {
    return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The entry a location names, or the folder itself for a drive root.
bool StatOf(const Location& location, struct stat& st) {
    // With an empty name there is no entry to look up, and fstatat would fail with ENOENT, so the
    // open folder is asked directly.
    if (location.name.empty()) return ::fstat(location.folder.Get(), &st) == 0;
    return StatAt(location.folder.Get(), location.name, st);
}

// What a lock file's name holds when it is not a plain file.
LockEntry NotPlainEntry(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return LockEntry::Link;
    // Sockets count as DeviceOrPipe too. A plain file would as well, so callers must rule that out
    // first.
    return S_ISDIR(st.st_mode) ? LockEntry::Folder : LockEntry::DeviceOrPipe;
}

// Another open descriptor of the file holding the lock shows the file is in use.
bool IsLockedByOther(int folder, const std::string& name) {
    // O_NONBLOCK keeps the open from waiting should a pipe have taken the name. Read access is
    // enough for an exclusive flock.
    const UniqueFd fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // A lock gained here is dropped again when fd closes on return, so the answer holds for this
    // moment only. A descriptor of this same process counts as another one, because flock belongs
    // to the open and not to the process.
    return fd.IsOpen() && ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0;
}

// Whether systemd connected standard error to the journal, and this is
// still that stream (not a pipe or file it was passed on to).
bool ErrorOutputIsJournal() {
    const std::string journalStream = EnvironmentVariable("JOURNAL_STREAM");
    struct stat st {};
    return !journalStream.empty() && ::fstat(STDERR_FILENO, &st) == 0 &&
           JournalStreamNames(journalStream, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino));
}

// A regular file: not a folder, a device or a pipe, which an open may have
// reached where a file was looked at before.
bool IsRegularFile(int fd, struct stat& st) { return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode); }

// The entry's type comes with it on most file systems; only a link (which
// may lead to a folder) or an entry of unknown type needs a look of its own.
FindEntry EntryOf(int folder, const FolderEntry& entry) {
    FindEntry found{entry.name};
    unsigned char type = entry.type;
    struct stat st {};
    // If this look fails, the type stays unknown and the entry is reported as neither link nor
    // folder.
    if (type == DT_UNKNOWN && StatAt(folder, entry.name, st))
        type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
    found.isLink = type == DT_LNK;
    // Flags of 0 follow the link, so a link to a folder is both isLink and isFolder, while a link
    // leading nowhere is isLink only.
    found.isFolder = found.isLink ? ::fstatat(folder, entry.name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode)
                                  : type == DT_DIR;
    return found;
}

// Whether the components start with those of folder, ignoring case.
bool IsWithin(const std::vector<std::string>& components, const std::vector<std::string>& folder) {
    // The size is tested first because std::equal reads as many components as folder has. A folder
    // lies within itself: {Data} and {data, in} are both within {data}, but {data} is not within
    // {data, in}.
    return components.size() >= folder.size() &&
           std::equal(folder.begin(), folder.end(), components.begin(),
                      [](const std::string& a, const std::string& b) { return EqualsIgnoreCase(a, b); });
}

FolderId IdentityOf(const struct stat& st) {
    // Inode numbers are unique only within one file system, so the device belongs to the identity.
    return FolderId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// Names are matched before EntryOf is called, so its extra looks are spent on matching entries
// only.
std::vector<FindEntry> Matching(int folder, const std::string& pattern) {
    std::vector<FindEntry> entries;
    for (const FolderEntry& entry : ListFolder(folder))
        if (WildcardMatch(pattern, entry.name)) entries.push_back(EntryOf(folder, entry));
    // Names that differ only in case compare equal here and come in no fixed order among
    // themselves.
    std::sort(entries.begin(), entries.end(),
              [](const FindEntry& a, const FindEntry& b) { return LessIgnoreCase(a.name, b.name); });
    return entries;
}

}  // namespace

// Lets go of the folder when destroyed: paths below it are walked from the
// drive's root again.
class PosixHeldFolder : public HeldFolder {
public:
    // This object owns the descriptor; the platform's held_ entry only borrows its number, entered
    // by HoldFolder just before.
    PosixHeldFolder(PosixPlatform& platform, std::string path, FolderId identity, UniqueFd folder)
        : HeldFolder(std::move(path), identity), platform_(platform), folder_(std::move(folder)) {}
    // The body runs before folder_ closes, so the entry leaves held_ while its number is still
    // valid. The other way round, a walk could start from a closed or reused descriptor.
    ~PosixHeldFolder() override {
        auto& held = platform_.held_;
        // The descriptor number is unique while open, so if the same path is held twice, only this
        // hold is removed.
        held.erase(std::remove_if(held.begin(), held.end(),
                                  [&](const PosixPlatform::Held& entry) { return entry.folder == folder_.Get(); }),
                   held.end());
        platform_.walker_.Forget();
    }
    // When the path no longer opens there is no identity, and an empty optional equals no
    // FolderId, so the answer is false.
    bool AtItsPath() override { return platform_.IdentityFromRoot(Path()) == Identity(); }

private:
    // The destructor uses the platform, so the platform must outlive every folder it has handed
    // out.
    PosixPlatform& platform_;
    UniqueFd folder_;
};

PosixPlatform::PosixPlatform(DriveMap drives, ReadLeases leases) : drives_(std::move(drives)), leases_(leases) {
    // A folder that cannot be opened raises no error here; its entry stays closed, and Components
    // then treats the drive as unknown. The drive's own folder may be a link, since O_NOFOLLOW is
    // not asked for.
    for (const auto& [letter, folder] : drives_.Drives())
        roots_[letter] = UniqueFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Gives the names still to be walked and sets rootFd to the folder to walk them from. That
// descriptor is borrowed and must not be closed by the caller. For an unparsable path or an
// unusable drive rootFd is left alone.
std::optional<std::vector<std::string>> PosixPlatform::Components(const std::string& path, int& rootFd) const {
    const auto parsed = ParseDrivePath(path);
    if (!parsed) return std::nullopt;
    const auto root = roots_.find(parsed->drive);
    if (root == roots_.end() || !root->second.IsOpen()) return std::nullopt;
    rootFd = root->second.Get();
    // The newest hold that contains the path wins. With C:\Data held, C:\data\in\a.txt starts at
    // the held descriptor with {in, a.txt} left, and C:\Data itself leaves an empty list.
    for (auto held = held_.rbegin(); held != held_.rend(); ++held) {
        if (held->drive != parsed->drive || !IsWithin(parsed->components, held->components)) continue;
        rootFd = held->folder;
        return std::vector<std::string>(parsed->components.begin() + static_cast<std::ptrdiff_t>(held->components.size()),
                                        parsed->components.end());
    }
    return parsed->components;
}

// Like FolderIdentity, but it passes over held_. Through Components, a held folder's path would
// lead straight to its own descriptor, and AtItsPath could never notice that the folder was moved
// or swapped.
std::optional<FolderId> PosixPlatform::IdentityFromRoot(const std::string& path) const {
    const auto parsed = ParseDrivePath(path);
    const auto root = parsed ? roots_.find(parsed->drive) : roots_.end();
    if (root == roots_.end() || !root->second.IsOpen()) return std::nullopt;
    Reach reach = Reach::Missing;
    const UniqueFd folder = walker_.OpenFolder(root->second.Get(), parsed->components, reach);
    struct stat st {};
    if (!folder.IsOpen() || ::fstat(folder.Get(), &st) != 0) return std::nullopt;
    return IdentityOf(st);
}

// Failure gives a closed descriptor without the reason; ListStatus makes the same walk itself to
// keep the reason.
UniqueFd PosixPlatform::OpenFolder(const std::string& path) const {
    int rootFd = -1;
    const auto components = Components(path, rootFd);
    if (!components) return UniqueFd();
    Reach reach = Reach::Missing;
    return walker_.OpenFolder(rootFd, *components, reach);
}

Location PosixPlatform::Walk(const std::string& path) const {
    int rootFd = -1;
    const auto components = Components(path, rootFd);
    if (!components) return {};
    // An empty component list looks the same for a held folder as for a drive's root, so
    // operations that need a name refuse a held folder's own path.
    return walker_.Locate(rootFd, *components);
}

Opened PosixPlatform::OpenRead(const std::string& path) {
    Location at = Walk(path);
    if (at.reach != Reach::Reached || at.name.empty()) return Refused(WhyNotReached(at));
    struct stat st {};
    // Looked at before opening, because merely opening a device can have effects.
    if (!StatAt(at.folder.Get(), at.name, st)) return Refused(IoStatusFromErrno(errno));
    if (!S_ISREG(st.st_mode)) return Refused(WhyNotPlain(st));
    UniqueFd fd(::openat(at.folder.Get(), at.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen()) return Refused(IoStatusFromErrno(errno));
    // This fills st anew from the open file, so the device and inode used for the writer search
    // below are those of the file really opened.
    if (!IsRegularFile(fd.Get(), st)) return Refused(IoStatus::Code::NotAFile);
    // The lock is exclusive even for reading, so two opens of one file through this class exclude
    // each other. LOCK_NB makes a taken lock fail at once instead of waiting.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return Refused(IoStatusFromErrno(errno));
    // A file another program has open for writing may change under us.
    const Lease lease = leases_ == ReadLeases::Taken ? TakeReadLease(fd.Get()) : Lease::Unavailable;
    if (lease == Lease::FileOpenForWriting) return Refused(IoStatus::Code::OpenForWriting);
    if (lease == Lease::Taken) return {std::make_unique<PosixFile>(std::move(fd), path, std::move(at), WriterGuard::Lease), {}};
    // Reached only when no lease was tried or none could be had; the search then stands in for it,
    // and the file's guard records which of the two UnchangedSinceOpen must repeat.
    const WriterSearch search = SearchOtherWriters(st);
    NoteWriterSearch(path, st.st_dev, search.seen);
    if (search.found) return Refused(IoStatus::Code::OpenForWriting);
    return {std::make_unique<PosixFile>(std::move(fd), path, std::move(at), WriterGuard::OpenFileSearch), {}};
}

// Notes how much a search could see, once per device and again only when seen compares greater
// than what was told before. For values a < b, the run a, a, b, a leaves two notices.
void PosixPlatform::NoteWriterSearch(const std::string& path, dev_t device, WritersSeen seen) {
    const auto told = writersSeenTold_.find(device);
    if (told != writersSeenTold_.end() && told->second >= seen) return;
    writersSeenTold_[device] = seen;
    // The notice names the folder: C:\In\a.txt becomes C:\In.
    writerSearchNotices_.push_back({path.substr(0, path.rfind('\\')), seen});
}

// Each notice is handed out once. What was told stays in writersSeenTold_, so emptying the list
// does not bring a notice back.
std::vector<WriterSearchNotice> PosixPlatform::TakeWriterSearchNotices() { return std::exchange(writerSearchNotices_, {}); }

// Writes to a new file instead of emptying the old one: the old name is removed first, so a link
// there is dropped and not followed, and whoever has the old file open keeps its content.
Opened PosixPlatform::CreateWrite(const std::string& path) {
    Location at = Walk(path);
    if (at.reach != Reach::Reached || at.name.empty()) return Refused(WhyNotReached(at));
    const int folder = at.folder.Get();
    struct stat st {};
    // Taken before the unlink, so that one stamp covers both the removal and the creation reported
    // below.
    const auto before = FolderNames::StampOf(folder);
    if (StatAt(folder, at.name, st)) {
        if (S_ISDIR(st.st_mode)) return Refused(IoStatus::Code::NotAFile);
        // Windows refuses to write a read-only file, even to its administrator.
        if (S_ISREG(st.st_mode) && IsReadOnlyMode(st.st_mode)) return Refused(IoStatus::Code::ReadOnly);
        if (S_ISREG(st.st_mode) && IsLockedByOther(folder, at.name)) return Refused(IoStatus::Code::Held);
        // ENOENT means the name went away by itself since the look, which is just as good.
        if (::unlinkat(folder, at.name.c_str(), 0) != 0 && errno != ENOENT) return Refused(IoStatusFromErrno(errno));
    }
    // O_EXCL fails if something took the name again after the unlink, so nothing already there is
    // ever opened.
    UniqueFd fd(::openat(folder, at.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    // Saved because the call to Changed may overwrite errno.
    const int openError = errno;
    // Reported even when the creation failed, since the old entry may already be gone; the flag
    // then says that the name no longer exists.
    folderNames_.Changed(folder, before, {{at.name, fd.IsOpen()}});
    if (!fd.IsOpen()) return Refused(IoStatusFromErrno(openError));
    // The umask can take bits away from the mode given at creation, so it is set once more on the
    // open file.
    if (::fchmod(fd.Get(), 0600) != 0 || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
        return Refused(IoStatusFromErrno(errno));
    return {std::make_unique<PosixFile>(std::move(fd), path, std::move(at)), {}};
}

Opened PosixPlatform::OpenAppend(const std::string& path) {
    Location at = Walk(path);
    if (at.reach != Reach::Reached || at.name.empty()) return Refused(WhyNotReached(at));
    struct stat st {};
    const auto before = FolderNames::StampOf(at.folder.Get());
    const bool existed = StatAt(at.folder.Get(), at.name, st);
    if (existed && S_ISREG(st.st_mode) && IsReadOnlyMode(st.st_mode)) return Refused(IoStatus::Code::ReadOnly);
    // A link at the name is refused by the open itself through O_NOFOLLOW. Without O_EXCL an
    // existing file is opened and a missing one created in the same call.
    UniqueFd fd(::openat(at.folder.Get(), at.name.c_str(),
                         O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    const int openError = errno;
    // An existing file keeps its name, so the folder's names change only when there was none
    // before.
    if (!existed) folderNames_.Changed(at.folder.Get(), before, {{at.name, fd.IsOpen()}});
    if (!fd.IsOpen()) return Refused(IoStatusFromErrno(openError));
    if (!IsRegularFile(fd.Get(), st)) return Refused(IoStatus::Code::NotAFile);
    // A second name could be any file of the machine, linked here.
    if (st.st_nlink > 1) return Refused(IoStatus::Code::Link);
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return Refused(IoStatusFromErrno(errno));
    return {std::make_unique<PosixFile>(std::move(fd), path, std::move(at)), {}};
}

// Has three outcomes: the lock; no lock with a failed status; or no lock with an ok status and a
// LockEntry telling what occupies the name. Callers must look at the entry before taking an ok
// status for success.
LockOpened PosixPlatform::OpenLock(const std::string& path) {
    Location at = Walk(path);
    if (at.reach != Reach::Reached || at.name.empty()) return {nullptr, WhyNotReached(at)};
    const int folder = at.folder.Get();
    const auto before = FolderNames::StampOf(folder);
    // O_EXCL lets just one of several runs create the file; the others get EEXIST and open the
    // existing one below.
    UniqueFd fd(::openat(folder, at.name.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.IsOpen()) {
        folderNames_.Changed(folder, before, {{at.name, true}});
    } else {
        if (errno != EEXIST) return {nullptr, IoStatusFromErrno(errno)};
        // Something has the name: only a plain file is opened, so that no
        // device or pipe is ever read.
        struct stat st {};
        // The name existed at the creation attempt and is gone now, which is reported as Changed
        // and not as an error of the system.
        if (!StatAt(folder, at.name, st)) return {nullptr, IoStatus::Code::Changed};
        if (!S_ISREG(st.st_mode)) return {nullptr, {}, NotPlainEntry(st)};
        fd = UniqueFd(::openat(folder, at.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!fd.IsOpen()) return {nullptr, IoStatus::Code::Changed};
    }
    // Checked on the file opened, whatever had the name a moment before.
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) return {nullptr, IoStatusFromErrno(errno)};
    if (!S_ISREG(st.st_mode)) return {nullptr, {}, NotPlainEntry(st)};
    if (st.st_uid != ::geteuid()) return {nullptr, {}, LockEntry::FileOfAnotherUser};
    if (st.st_nlink > 1) return {nullptr, {}, LockEntry::FileWithMoreNames};
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return {nullptr, IoStatusFromErrno(errno)};
    // A lock counts only while its name leads to it: one whose name was
    // taken away before the flock may be free while another run holds
    // the file now at the name.
    auto lock = std::make_unique<PosixFile>(std::move(fd), path, std::move(at));
    // For example, one run opens the file, its holder deletes it and ends, and another run creates
    // and locks a new one. The first flock then succeeds on a nameless file, and only this check
    // tells.
    if (!lock->StillNamed()) return {nullptr, IoStatus::Code::Changed};
    return {std::move(lock), {}};
}

std::optional<FileStatus> PosixPlatform::Status(const std::string& path) {
    const Location at = Walk(path);
    FileStatus status;
    // This answer, with only isLink set, serves both for a link met on the way and for a link as
    // the last entry.
    status.isLink = true;
    if (at.reach == Reach::Link) return status;
    struct stat st {};
    // Missing entries and those that cannot be reached for lack of permission both give no status.
    if (at.reach != Reach::Reached || !StatOf(at, st)) return std::nullopt;
    if (S_ISLNK(st.st_mode)) return status;
    return FileStatus{false, S_ISDIR(st.st_mode), IsReadOnlyMode(st.st_mode), st.st_uid != ::geteuid(),
                      static_cast<std::int64_t>(st.st_mtime)};
}

bool PosixPlatform::NameFits(const std::string& path) {
    const Location at = Walk(path);
    // Only the length is judged here, so a path whose folder cannot be reached counts as fitting.
    if (at.reach != Reach::Reached) return true;
    const long limit = ::fpathconf(at.folder.Get(), _PC_NAME_MAX);
    // A negative limit means none is known. The length is in bytes: with a limit of 255, a name of
    // 255 bytes fits and one of 256 does not, and a letter outside ASCII takes several bytes in
    // UTF-8.
    return limit < 0 || at.name.size() <= static_cast<std::size_t>(limit);
}

std::vector<FindEntry> PosixPlatform::Find(const std::string& patternPath) {
    const auto cut = patternPath.find_last_of("\\/");
    if (cut == std::string::npos) return {};
    const UniqueFd folder = OpenFolder(patternPath.substr(0, cut + 1));
    if (!folder.IsOpen()) return {};
    return Matching(folder.Get(), patternPath.substr(cut + 1));
}

IoStatus PosixPlatform::ListStatus(const std::string& folderPath) {
    int rootFd = -1;
    const auto components = Components(folderPath, rootFd);
    if (!components) return IoStatus::Code::Missing;
    // Only reach is filled in, as that is all WhyNotReached reads.
    Location at;
    const UniqueFd folder = walker_.OpenFolder(rootFd, *components, at.reach);
    return folder.IsOpen() ? IoStatus() : WhyNotReached(at);
}

// Goes through held folders, so for a held path it gives the folder held, even if another one
// stands at that path now.
std::optional<FolderId> PosixPlatform::FolderIdentity(const std::string& path) {
    const UniqueFd folder = OpenFolder(path);
    struct stat st {};
    if (!folder.IsOpen() || ::fstat(folder.Get(), &st) != 0) return std::nullopt;
    return IdentityOf(st);
}

std::unique_ptr<HeldFolder> PosixPlatform::HoldFolder(const std::string& path) {
    const auto parsed = ParseDrivePath(path);
    // A drive's root has no components and cannot be held.
    if (!parsed || parsed->components.empty()) return nullptr;
    UniqueFd folder = OpenFolder(path);
    struct stat st {};
    if (!folder.IsOpen() || ::fstat(folder.Get(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return nullptr;
    // Entered before folder is moved away below. The components are the full ones from the drive's
    // root, even if the folder was opened through an earlier hold, because Components compares
    // full paths.
    held_.push_back({parsed->drive, parsed->components, folder.Get()});
    walker_.Forget();
    return std::make_unique<PosixHeldFolder>(*this, path, IdentityOf(st), std::move(folder));
}

bool PosixPlatform::CreateFolder(const std::string& path) {
    const Location at = Walk(path);
    if (at.reach != Reach::Reached || at.name.empty()) return false;
    const auto before = FolderNames::StampOf(at.folder.Get());
    // Fails when the name exists, even as a folder, so true means that this call made it.
    if (::mkdirat(at.folder.Get(), at.name.c_str(), 0700) != 0) return false;
    folderNames_.Changed(at.folder.Get(), before, {{at.name, true}});
    return true;
}

bool PosixPlatform::RemoveFolder(const std::string& path) {
    const Location at = Walk(path);
    if (at.reach != Reach::Reached || at.name.empty()) return false;
    const auto before = FolderNames::StampOf(at.folder.Get());
    // The system removes only an empty folder this way, and refuses a link or a file.
    if (::unlinkat(at.folder.Get(), at.name.c_str(), AT_REMOVEDIR) != 0) return false;
    folderNames_.Changed(at.folder.Get(), before, {{at.name, false}});
    return true;
}

IoStatus PosixPlatform::MakeFolderPrivate(const std::string& path) {
    const Location at = Walk(path);
    if (at.reach != Reach::Reached) return WhyNotReached(at);
    if (at.name.empty()) return IoStatus::Code::NoPermission;
    // Checked and changed through one descriptor, so the mode cannot land on something else put at
    // the name in between.
    const UniqueFd folder(::openat(at.folder.Get(), at.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!folder.IsOpen()) return StatAt(at.folder.Get(), at.name, st) ? WhyNotPlain(st) : IoStatusFromErrno(errno);
    if (::fstat(folder.Get(), &st) != 0) return IoStatusFromErrno(errno);
    // Root could change any folder, so the owner is compared instead of leaving it to fchmod to
    // refuse.
    if (st.st_uid != ::geteuid()) return IoStatus::Code::NoPermission;
    if (::fchmod(folder.Get(), 0700) != 0) return IoStatusFromErrno(errno);
    return {};
}

// A link is deleted itself, never what it leads to, so the read-only and lock checks apply to
// plain files only.
IoStatus PosixPlatform::DeleteFile(const std::string& path) {
    const Location at = Walk(path);
    if (at.reach != Reach::Reached || at.name.empty()) return WhyNotReached(at);
    struct stat st {};
    if (!StatAt(at.folder.Get(), at.name, st)) return IoStatusFromErrno(errno);
    if (S_ISDIR(st.st_mode)) return IoStatus::Code::NotAFile;
    // Windows keeps read-only files and files another program holds open.
    if (S_ISREG(st.st_mode) && IsReadOnlyMode(st.st_mode)) return IoStatus::Code::ReadOnly;
    if (S_ISREG(st.st_mode) && IsLockedByOther(at.folder.Get(), at.name)) return IoStatus::Code::Held;
    const auto before = FolderNames::StampOf(at.folder.Get());
    if (::unlinkat(at.folder.Get(), at.name.c_str(), 0) != 0) return IoStatusFromErrno(errno);
    folderNames_.Changed(at.folder.Get(), before, {{at.name, false}});
    return {};
}

void PosixPlatform::Discard(File& file) {
    auto& posix = dynamic_cast<PosixFile&>(file);
    // The content goes first, through the open file, wherever its name is.
    static_cast<void>(posix.DropContent());
    // If another file has the name by now, it is left alone.
    if (!posix.StillNamed()) return;
    const auto before = FolderNames::StampOf(posix.Folder());
    if (::unlinkat(posix.Folder(), posix.Name().c_str(), 0) == 0)
        folderNames_.Changed(posix.Folder(), before, {{posix.Name(), false}});
}

IoStatus PosixPlatform::Rename(const std::string& from, const std::string& to) {
    const Location source = Walk(from);
    if (source.reach != Reach::Reached || source.name.empty()) return WhyNotReached(source);
    const Location target = Walk(to);
    if (target.reach != Reach::Reached || target.name.empty()) return WhyNotReached(target);
    const auto sourceBefore = FolderNames::StampOf(source.folder.Get());
    const auto targetBefore = FolderNames::StampOf(target.folder.Get());
    // RENAME_NOREPLACE makes the test for an existing target and the rename one step: a taken name
    // fails with EEXIST, with no gap in which a new file could be overwritten.
    if (::renameat2(source.folder.Get(), source.name.c_str(), target.folder.Get(), target.name.c_str(),
                    RENAME_NOREPLACE) != 0)
        return IoStatusFromErrno(errno);
    Renamed({source.folder.Get(), sourceBefore, source.name}, {target.folder.Get(), targetBefore, target.name});
    return {};
}

// Puts the work copy in the original's place with the original's owner and mode. A changed or busy
// original is returned as a status before anything is touched, while system failures are thrown.
// Once the rename is done, a returned status tells of late writers and does not mean that the
// replacement failed.
IoStatus PosixPlatform::Replace(File& workCopyFile, File& originalFile) {
    auto& work = dynamic_cast<PosixFile&>(workCopyFile);
    auto& original = dynamic_cast<PosixFile&>(originalFile);
    const struct stat target = original.Stat();
    if (IsReadOnlyMode(target.st_mode))
        throw FileError(FileError::Cause::AccessDenied, original.Path(), "the file is read-only");
    if (const IoStatus unchanged = original.UnchangedSinceOpen(); !unchanged.ok()) {
        original.Close();
        return unchanged;
    }
    // The owner and mode go onto the work copy through a descriptor of its
    // own, so a link put at its name meanwhile cannot divert them; what
    // another program adds to the original after the check goes through it too.
    const UniqueFd copy = work.OpenAgain(true);
    // OpenAgain gives a closed descriptor unless the name still leads to the work copy. It is
    // opened for appending, so late additions land after the copy's own content.
    if (!copy.IsOpen())
        throw FileError(FileError::Cause::Generic, work.Path(), "the work copy was replaced by another file");
    struct stat copyStat {};
    if (::fstat(copy.Get(), &copyStat) != 0) throw FileErrorFromErrno(errno, work.Path());
    if ((copyStat.st_uid != target.st_uid || copyStat.st_gid != target.st_gid) &&
        ::fchown(copy.Get(), target.st_uid, target.st_gid) != 0)
        throw FileErrorFromErrno(errno, work.Path());
    // Comes after fchown, which may clear the setuid and setgid bits. The mask drops the file
    // type: 0100644 becomes 0644.
    if (::fchmod(copy.Get(), target.st_mode & 07777) != 0) throw FileErrorFromErrno(errno, work.Path());

    const auto workFolderBefore = FolderNames::StampOf(work.Folder());
    const auto originalFolderBefore = FolderNames::StampOf(original.Folder());
    if (beforeReplaceRename_) beforeReplaceRename_(original.Path());
    // Swaps the name in one step, so anyone opening it gets either the old file or the complete
    // new one.
    if (::renameat(work.Folder(), work.Name().c_str(), original.Folder(), original.Name().c_str()) != 0)
        throw FileErrorFromErrno(errno, original.Path());
    Renamed({work.Folder(), workFolderBefore, work.Name()}, {original.Folder(), originalFolderBefore, original.Name()});
    // A writer that came after the check wrote to the original, now without
    // a name: what it added is kept on the new file, and told.
    const IoStatus writtenMeanwhile = original.AddWrittenSinceOpen(copy.Get());
    // Closed only now, because the original has no name any more and its late additions could be
    // read only through this descriptor.
    original.Close();
    return writtenMeanwhile;
}

void PosixPlatform::Renamed(const NameIn& from, const NameIn& to) {
    // Folders are compared by device and inode because two walks to one folder give different
    // descriptor numbers. Within one folder both names go into a single report, as they share one
    // change and one earlier stamp.
    if (from.before && to.before && from.before->device == to.before->device && from.before->node == to.before->node) {
        folderNames_.Changed(from.folder, from.before, {{from.name, false}, {to.name, true}});
        return;
    }
    folderNames_.Changed(from.folder, from.before, {{from.name, false}});
    folderNames_.Changed(to.folder, to.before, {{to.name, true}});
}

void PosixPlatform::SyncFolder(const std::string& path) {
    const UniqueFd folder = OpenFolder(path);
    if (!folder.IsOpen()) throw FileError(FileError::Cause::NotFound, path);
    // A file's own Sync covers its content; syncing the folder is what makes a created, renamed or
    // removed name last through a crash.
    if (::fsync(folder.Get()) != 0) throw FileErrorFromErrno(errno, path);
}

std::optional<DiskSpace> PosixPlatform::FreeSpace(const std::string& folderPath) {
    const UniqueFd folder = OpenFolder(folderPath);
    struct statvfs fs {};
    if (!folder.IsOpen() || ::fstatvfs(folder.Get(), &fs) != 0) return std::nullopt;
    // What an ordinary user, the POS, may still write: root's own reserve
    // is no room the POS has.
    const auto blockSize = static_cast<std::int64_t>(fs.f_frsize);
    // Block counts are in units of f_frsize: 1000000 available blocks of 4096 bytes are 4096000000
    // bytes. Both factors are widened to 64 bits before multiplying.
    return DiskSpace{static_cast<std::int64_t>(fs.f_bavail) * blockSize, static_cast<std::int64_t>(fs.f_blocks) * blockSize};
}

std::vector<DriveRoot> PosixPlatform::Drives() {
    std::vector<DriveRoot> roots;
    // Lists every mapped drive, including one whose folder could not be opened.
    for (const auto& [letter, folder] : drives_.Drives()) roots.push_back({std::string(1, letter) + ":\\", DriveType::Fixed});
    return roots;
}

std::optional<std::string> PosixPlatform::Resolve(const std::string& path) const { return ResolveHostPath(drives_, path); }

// An empty string stands for a path that does not resolve, so callers must test for it.
std::string PosixPlatform::HostPath(const std::string& path) const { return Resolve(path).value_or(std::string()); }

LocalTime PosixPlatform::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    // The year counts from 1900 and the month from 0: 124 and 2 become 2024 and 3.
    return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min,         local.tm_sec,     static_cast<std::int64_t>(now)};
}

std::string PosixPlatform::HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    // One byte is held back from the zeroed buffer, so the name ends in a zero even if it was cut
    // short.
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

void PosixPlatform::Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

IoStatus PosixPlatform::WriteOutput(const std::string& text) {
    return WriteAllTo(STDOUT_FILENO, text) ? IoStatus() : IoStatusFromErrno(errno);
}

void PosixPlatform::WriteErrorOutput(const std::string& text, Priority priority) {
    // The journal takes the prefixes as priorities, while on a terminal or in a file they would
    // show as text. A failed write is ignored.
    WriteAllTo(STDERR_FILENO, ErrorOutputIsJournal() ? WithPriorityPrefixes(text, priority) : text);
}

bool PosixPlatform::ErrorOutputIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

std::unique_ptr<Platform> MakeHostPlatform(const DriveMap& drives) {
    // A closed pipe on standard output is a failed write, told as such, not
    // the end of the program.
    ::signal(SIGPIPE, SIG_IGN);
    return std::make_unique<PosixPlatform>(drives);
}

bool HostHasDriveLetters() { return false; }

// PATH_MAX counts the closing zero, which is no part of the path's length.
std::size_t LongestFolderPath() { return PATH_MAX - 1; }

}  // namespace kov
