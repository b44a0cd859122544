/*
 * Gives every job test a pos folder, a set clock and the test keys, and reads or removes the log
 * the jobs write.
 */
#include "tests/support/JobFixture.h"

#include <filesystem>

namespace kovtest {

JobFixture::JobFixture() {
    drive.MakeFolder("pos");
    platform.SetNow(kov::LocalTime{2026, 12, 15, 9, 30, 5, 1797327005});
    keys.SetKeys(drive.Settings().cardFieldKeys);
}

std::vector<std::string> JobFixture::LogLines() const { return ActivityLogLines(drive); }

void JobFixture::ClearLog() const { std::filesystem::remove(drive.Host("pos/KOV_PCI.LOG")); }

}  // namespace kovtest
