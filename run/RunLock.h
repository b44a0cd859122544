#pragma once

#include <memory>

#include "platform/Platform.h"

namespace kov {

// The file whose lock marks a run at work on the drive; beside the scratch
// folder, which two runs would otherwise share.
inline constexpr const char* kRunLockFile = "c:\\KOV_PCI.LCK";

// One run at a time per drive: the run lock file, held without sharing for
// as long as this lives. Whoever gets it first clears what a run that ended
// abruptly left behind (work copies in the job folders, the scratch folder's
// files), before any job.
class RunLock {
public:
    explicit RunLock(Platform& platform);

    // False when another run holds the lock, or the lock file cannot be made.
    bool IsHeld() const { return file_ != nullptr; }
    // Why the lock is not held: Held when another run has it; any other
    // reason means the lock file cannot be made here at all.
    const IoStatus& Refusal() const { return refusal_; }

private:
    std::unique_ptr<File> file_;
    IoStatus refusal_;
};

}  // namespace kov
