/*
 * Turns the outcome of putting a work copy in place into a ProcessResult, and a ProcessResult into
 * the ints that the dialog's functions return.
 */
#include "protect/ProcessResult.h"

namespace kov {

ProcessResult ReplaceResult(const IoStatus& replaced) {
    if (replaced.ok()) return {};
    // A status that is not ok can still mean that the file was replaced, so this is asked before
    // settling on ChangedMeanwhile.
    if (replaced.Replaced()) return {ProcessResult::Ending::WrittenWhileReplaced, replaced};
    return {ProcessResult::Ending::ChangedMeanwhile, replaced};
}

int ResultNumber(const ProcessResult& result) {
    switch (result.ending) {
    case ProcessResult::Ending::Done: return 0;
    case ProcessResult::Ending::NotOpened: return 1;
    case ProcessResult::Ending::NoWorkCopy: return 2;
    case ProcessResult::Ending::ChangedMeanwhile:
    case ProcessResult::Ending::WrittenWhileReplaced: return 3;
    // Has no number of its own: it leaves the switch and comes out as 1, like NotOpened.
    case ProcessResult::Ending::NotReadToEnd: break;
    }
    return 1;
}

int RipResultNumber(const ProcessResult& result) {
    switch (result.ending) {
    case ProcessResult::Ending::Done: return 0;
    case ProcessResult::Ending::ChangedMeanwhile:
    case ProcessResult::Ending::WrittenWhileReplaced: return 3;
    default: return 1;
    }
}

}  // namespace kov
