// The reasons only POSIX gives for a refused open or replace: pipes, files
// another program writes, second names, a file changed meanwhile (on
// Windows the file is held while it is rewritten). The reasons both systems
// give are in PlatformContractTest. The tests run as root, whom no
// permission bit stops, so "no permission" has no case here.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/PlatformProbes.h"
#include "tests/support/TempDrive.h"

namespace {

namespace fs = std::filesystem;
using kovtest::TempDrive;

// A file another program has open for writing, until destroyed.
class OpenForWriting {
public:
    explicit OpenForWriting(const std::string& hostPath) : fd_(::open(hostPath.c_str(), O_WRONLY | O_CLOEXEC)) {}
    ~OpenForWriting() { ::close(fd_); }
    OpenForWriting(const OpenForWriting&) = delete;
    OpenForWriting& operator=(const OpenForWriting&) = delete;

private:
    int fd_;
};

TEST(PosixPlatformReasons, ARefusedCallSaysWhy) {
    using kovtest::RefusingCall;
    TempDrive drive;
    drive.Write("file.que", "data");
    drive.Write("written.que", "data");
    ASSERT_EQ(::mkfifo(drive.Host("pipe.que").c_str(), 0600), 0);
    fs::create_hard_link(drive.Host("file.que"), drive.Host("second-name.log"));
    const OpenForWriting written(drive.Host("written.que"));

    kovtest::ExpectRefusals(drive.Platform(), {
        {"a pipe is not a plain file", RefusingCall::OpenRead, "c:\\pipe.que", "not a plain file"},
        {"a file another program writes is open for writing", RefusingCall::OpenRead, "c:\\written.que",
         "open for writing in another program"},
        {"an append to a file of two names is refused", RefusingCall::OpenAppend, "c:\\second-name.log",
         "a link, not followed"},
    });
}

TEST(PosixPlatformReasons, AReplaceOfAFileChangedMeanwhileSaysSo) {
    TempDrive drive;
    drive.Write("f.que", "old");
    auto& platform = drive.Platform();
    kov::Opened original = platform.OpenRead("c:\\f.que");
    kov::Opened work = platform.CreateWrite("c:\\~f.que");
    ASSERT_TRUE(original.file && work.file);
    work.file->Write("new", 3);
    work.file->Sync();
    work.file->Close();
    drive.Write("f.que", "changed by the POS");
    EXPECT_EQ(platform.Replace(*work.file, *original.file).Text(), "changed by another program meanwhile");
    EXPECT_EQ(drive.Read("f.que"), "changed by the POS");
}

}  // namespace
