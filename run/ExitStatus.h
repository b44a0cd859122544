#pragma once

namespace kov {

// The process's exit status, one table for every mode, so a scheduler can
// tell what a run did.
enum class ExitStatus {
    AllDone = 0,
    // A file error (a failed read, write or rename) ended the run.
    FileErrorEndedTheRun = 1,
    // Nothing was run: the settings, the command line, no display for the
    // interactive mode, or a scan's report file that could not be made.
    CannotStart = 2,
    // The scan found card numbers in the clear.
    ClearNumbersFound = 3,
    // Another run held the drive, and this one did nothing.
    AnotherRunHoldsTheDrive = 4,
};

}  // namespace kov
