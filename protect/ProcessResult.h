#pragma once

#include "platform/IoStatus.h"

namespace kov {

// How a file processor ended and, when it could not open the file, make its
// work copy or put it in the file's place, why.
struct ProcessResult {
    enum class Ending {
        Done,
        NotOpened,
        NoWorkCopy,
        NotReadToEnd,      // a read failed part way; the file stays as it was
        ChangedMeanwhile,  // another program changed the file; it stays for the next run
        // The file was replaced, but another program wrote to it meanwhile:
        // what it added is on the file unprotected, for the next run.
        WrittenWhileReplaced,
    };

    Ending ending = Ending::Done;
    IoStatus why;

    bool Done() const { return ending == Ending::Done; }
};

// Done; written while replaced when the work copy took the file's place
// while another program wrote to it; else the file changed meanwhile.
ProcessResult ReplaceResult(const IoStatus& replaced);

// The int the dialog's ProtectQueueFile and ProtectListFile return: 0 done,
// 1 not opened, 2 no work copy, 3 changed meanwhile (or while replaced).
int ResultNumber(const ProcessResult& result);
// The int the dialog's RipDepositBatch returns, whose callers tell no
// failure from another: 0 done, 3 changed meanwhile, 1 any other.
int RipResultNumber(const ProcessResult& result);

}  // namespace kov
