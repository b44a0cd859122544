#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace kov {

// The file whose lock marks a run at work on the drive; beside the scratch
// folder, which two runs would otherwise share.
inline constexpr const char* kRunLockFile = "c:\\KOV_PCI.LCK";

// Something that stood at the run lock's name instead of a lock of the
// running user, and was moved out of the way.
struct MovedAside {
    const char* what;  // "a link", "a folder", ...
    std::string path;  // where it is now
};

// One run at a time per drive: the run lock file, held without sharing for
// as long as this lives. Only a plain file of the running user with one name
// counts as the lock; whatever else has its name (a link, a folder, a pipe,
// another user's file, held or not) is moved aside under a fresh name, so
// that nobody but another run can keep a run from starting. Whoever gets the
// lock first clears what a run that ended abruptly left behind (work copies
// in the job folders, the scratch folder's files), before any job.
class RunLock {
public:
    explicit RunLock(Platform& platform);

    // False when another run holds the lock, or the lock file cannot be made.
    bool IsHeld() const { return file_ != nullptr; }
    // Why the lock is not held: Held when another run has it; any other
    // reason means the lock file cannot be made here at all.
    const IoStatus& Refusal() const { return refusal_; }
    // What stood at the lock's name, in the order it was found.
    const std::vector<MovedAside>& MovedAsideEntries() const { return movedAside_; }

private:
    // Moves what stands at the lock's name aside; false, with the refusal
    // said, when it cannot be moved.
    bool MoveAside(Platform& platform, LockEntry entry);

    std::unique_ptr<File> file_;
    IoStatus refusal_;
    std::vector<MovedAside> movedAside_;
};

}  // namespace kov
