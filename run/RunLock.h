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

// One run at a time per drive: two locks held without sharing for as long
// as this lives. First a lock in the state folder, named after the drive
// root's identity, which no other user can remove or rename there, so that
// runs over one drive exclude each other whatever happens to the drive's
// names, and runs over different drives do not. Then the run lock file on
// the drive, for runs that keep their state elsewhere. Only a plain file of
// the running user with one name counts as the drive's lock; whatever else
// has its name (a link, a folder, a pipe, another user's file, held or not)
// is moved aside under a fresh name, so that nobody but another run can keep
// a run from starting. Whoever gets the locks first clears what a run that
// ended abruptly left behind (work copies in the job folders, the scratch
// folder's files), before any job.
class RunLock {
public:
    // stateFolder: the host folder of the state lock; none is taken when
    // it is empty.
    explicit RunLock(Platform& platform, const std::string& stateFolder = "");

    // False when another run holds the lock, or the lock file cannot be made.
    bool IsHeld() const { return file_ != nullptr; }
    // Why the lock is not held: Held when another run has it; any other
    // reason means the lock file cannot be made here at all.
    const IoStatus& Refusal() const { return refusal_; }
    // What stood at the lock's name, in the order it was found.
    const std::vector<MovedAside>& MovedAsideEntries() const { return movedAside_; }
    // Why the state folder holds no lock of this run, which then has the
    // drive's lock alone; empty when it holds one or none was asked for.
    const std::string& StateLockProblem() const { return stateLockProblem_; }

private:
    // Takes the state folder's lock for the drive; false, with the refusal
    // Held, when another run holds it.
    bool TakeStateLock(Platform& platform, const std::string& stateFolder);
    // Moves what stands at the lock's name aside; false, with the refusal
    // said, when it cannot be moved.
    bool MoveAside(Platform& platform, LockEntry entry);

    std::unique_ptr<File> stateLock_;
    std::string stateLockProblem_;
    std::unique_ptr<File> file_;
    IoStatus refusal_;
    std::vector<MovedAside> movedAside_;
};

}  // namespace kov
