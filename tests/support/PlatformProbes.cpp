/*
 * Stages a half-done file rewrite, and turns the outcome of a platform call into text that a table
 * of cases can be compared with.
 */
#include "tests/support/PlatformProbes.h"

#include <gtest/gtest.h>

namespace kovtest {

Rewrite StartRewrite(TempDrive& drive, const std::string& content) {
    // Braced initialisers run left to right, so f.que is opened before ~f.que is created.
    Rewrite rewrite{drive.Platform().OpenRead("c:\\f.que").file, drive.Platform().CreateWrite("c:\\~f.que").file};
    rewrite.work->Write(content.data(), content.size());
    rewrite.work->Sync();
    rewrite.work->Close();
    return rewrite;
}

std::string WhyRefused(kov::Platform& platform, RefusingCall call, const std::string& path) {
    // Only the status outlives the switch: a file that does open belongs to the temporary result
    // and goes at the end of its statement.
    kov::IoStatus status;
    switch (call) {
    case RefusingCall::OpenRead: status = platform.OpenRead(path).status; break;
    case RefusingCall::CreateWrite: status = platform.CreateWrite(path).status; break;
    case RefusingCall::OpenAppend: status = platform.OpenAppend(path).status; break;
    case RefusingCall::DeleteFile: status = platform.DeleteFile(path); break;
    }
    return status.ok() ? "" : status.Text();
}

void ExpectRefusals(kov::Platform& platform, const std::vector<RefusalCase>& cases) {
    for (const RefusalCase& c : cases) EXPECT_EQ(WhyRefused(platform, c.call, c.path), c.reason) << c.name;
}

}  // namespace kovtest
