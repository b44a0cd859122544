#include "run/RunLock.h"

#include <random>

#include "jobs/ArchiveJobs.h"
#include "jobs/PlainFolderJobs.h"
#include "platform/KeptFiles.h"
#include "util/StringFormat.h"

namespace kov {
namespace {

// Looks at the lock's name: whoever put something there may put another
// thing in its place at once, or take it away while it is looked at.
constexpr int kLooks = 4;
// Fresh names tried for what is moved aside, each of which may be taken.
constexpr int kAsideNamesTried = 4;

const char* Described(LockEntry entry) {
    switch (entry) {
    case LockEntry::Link: return "a link";
    case LockEntry::Folder: return "a folder";
    case LockEntry::DeviceOrPipe: return "a device or pipe";
    case LockEntry::FileOfAnotherUser: return "a file of another user";
    case LockEntry::FileWithMoreNames: return "a file with more than one name";
    case LockEntry::Lock: break;
    }
    return "the run lock";
}

// The lock's name followed by eight random hex digits: not foreseeable, so
// nobody can take all the names tried beforehand.
std::string AsideName() {
    std::random_device random;
    return StringFormat("%s.%08x", kRunLockFile, static_cast<unsigned>(random()));
}

// The state lock's name: the drive root's identity, the same whichever
// letter or path reaches it.
std::string StateLockName(const FolderId& drive) {
    return StringFormat("drive-%llx-%llx.lock", static_cast<unsigned long long>(drive.device),
                        static_cast<unsigned long long>(drive.node));
}

}  // namespace

RunLock::RunLock(Platform& platform, const std::string& stateFolder) : refusal_(IoStatus::Code::Changed) {
    if (!stateFolder.empty() && !TakeStateLock(platform, stateFolder)) return;
    for (int look = 0; look < kLooks && refusal_.code() == IoStatus::Code::Changed; ++look) {
        LockOpened opened = platform.OpenLock(kRunLockFile);
        if (opened.entry != LockEntry::Lock) {
            if (!MoveAside(platform, opened.entry)) return;
            continue;
        }
        file_ = std::move(opened.file);
        refusal_ = opened.status;
    }
    if (!file_) return;
    RemovePlainFolderWorkCopies(platform);
    RemoveArchiveWorkFiles(platform);
}

bool RunLock::TakeStateLock(Platform& platform, const std::string& stateFolder) {
    const std::optional<FolderId> drive = platform.FolderIdentity("c:\\");
    if (!drive) {
        stateLockProblem_ = "the drive's root c:\\ cannot be reached";
        return true;
    }
    Opened opened = OpenStateLock(stateFolder, StateLockName(*drive));
    if (opened.status.code() == IoStatus::Code::Held) {
        refusal_ = opened.status;
        return false;
    }
    if (!opened.file) stateLockProblem_ = opened.status.Text();
    stateLock_ = std::move(opened.file);
    return true;
}

bool RunLock::MoveAside(Platform& platform, LockEntry entry) {
    IoStatus moved = IoStatus::Code::Exists;
    for (int tried = 0; tried < kAsideNamesTried && moved.code() == IoStatus::Code::Exists; ++tried) {
        const std::string aside = AsideName();
        moved = platform.Rename(kRunLockFile, aside);
        if (moved.ok()) movedAside_.push_back({Described(entry), aside});
    }
    // Gone meanwhile: nothing is in the way any more.
    if (moved.ok() || moved.code() == IoStatus::Code::Missing) return true;
    refusal_ = {IoStatus::Code::Other,
                std::string(Described(entry)) + " has its name and cannot be moved aside (" + moved.Text() + ")"};
    return false;
}

}  // namespace kov
