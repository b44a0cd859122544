#pragma once

namespace kov {

// The process's exit status, one table for every mode, so a scheduler can
// tell what a run did.
enum class ExitStatus {
    AllDone = 0,
    // A file error (a failed read, write or rename) left a file undone; the
    // run went on with the others, unless the disk was full.
    FileError = 1,
    // Nothing was run: the settings, the command line, no display for the
    // interactive mode, a wrong logon password, or a scan's report file or
    // the run lock that could not be made.
    CannotStart = 2,
    // The scan found card numbers in the clear.
    ClearNumbersFound = 3,
    // Another run held the drive, and this one did nothing.
    AnotherRunHoldsTheDrive = 4,
    // The run ended normally but left something undone or unseen: a file or
    // member it takes was skipped or failed, the activity log could not be
    // written, the drive holds no POS folder, or the scan found no clear
    // number but could not read everything.
    SomethingLeftUndone = 5,
    // The scan's report (standard output or the report file) could not be
    // written, a full disk most often, and the scan ended there.
    ReportNotWritten = 6,
};

// The status in a few words, as the run summary and the run record give it.
inline const char* StatusMeaning(ExitStatus status) {
    switch (status) {
    case ExitStatus::AllDone: return "all done";
    case ExitStatus::FileError: return "a file error left a file undone";
    case ExitStatus::CannotStart: return "nothing was run";
    case ExitStatus::ClearNumbersFound: return "card numbers found in the clear";
    case ExitStatus::AnotherRunHoldsTheDrive: return "another run holds the drive, nothing was run";
    case ExitStatus::SomethingLeftUndone: return "finished, but not everything was done or read";
    case ExitStatus::ReportNotWritten: return "the scan's report could not be written, the scan ended there";
    }
    return "";
}

// The status to give when two apply: a file error first, then clear numbers
// found, then something left undone, then all done. The statuses of a run
// that did nothing stand above clear numbers, as nothing after them ran; so
// does a report not written, as what the scan found may not have been told.
inline ExitStatus MoreUrgent(ExitStatus a, ExitStatus b) {
    const auto rank = [](ExitStatus status) {
        switch (status) {
        case ExitStatus::AllDone: return 0;
        case ExitStatus::SomethingLeftUndone: return 1;
        case ExitStatus::ClearNumbersFound: return 2;
        case ExitStatus::CannotStart:
        case ExitStatus::AnotherRunHoldsTheDrive:
        case ExitStatus::ReportNotWritten: return 3;
        case ExitStatus::FileError: return 4;
        }
        return 0;
    };
    return rank(a) >= rank(b) ? a : b;
}

}  // namespace kov
