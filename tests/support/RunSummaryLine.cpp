/*
 * Cuts the closing summary line off a run's error output.
 */
#include "tests/support/RunSummaryLine.h"

#include <gtest/gtest.h>

namespace kovtest {

std::string BeforeRunSummary(const std::string& err) {
    // Starting at size - 2 skips the final line end. With one line only, rfind gives npos, and
    // adding 1 wraps to 0.
    const std::size_t lastLine = err.empty() ? 0 : err.rfind('\n', err.size() - 2) + 1;
    if (!err.ends_with("\n") || err.compare(lastLine, 27, "kov_pci_util: run summary: ") != 0) {
        ADD_FAILURE() << "standard error does not end with the run summary: " << err;
        return err;
    }
    return err.substr(0, lastLine);
}

}  // namespace kovtest
