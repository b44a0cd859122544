#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobs/JobContext.h"
#include "tests/support/FaultyPlatform.h"
#include "tests/support/TempDrive.h"

namespace kovtest {

// The folder jobs on a temporary drive C: with no dialog: the test keys in
// a fresh rotation, the activity log, the run counters, and the file errors
// the jobs would show to the operator.
class JobFixture : public ::testing::Test {
protected:
    JobFixture();

    // The activity log's lines with their 18-character time stamps removed.
    std::vector<std::string> LogLines() const;
    void ClearLog() const;

    TempDrive drive;
    FaultyPlatform platform{drive.Platform()};
    kov::ActivityLog log{platform};
    kov::KeyRotation keys;
    kov::RunCounters counters;
    std::vector<std::string> shownErrors;
    kov::JobContext context{platform, log, keys, counters,
                            [this](const kov::FileError& error) { shownErrors.push_back(error.what()); }};
};

}  // namespace kovtest
