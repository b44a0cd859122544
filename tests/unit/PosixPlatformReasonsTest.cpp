// Each refused open, delete and replace on the real POSIX platform says why,
// in the words the log and the scan's report show. The tests run as root,
// whom no permission bit stops, so "no permission" has no case here.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/TempDrive.h"

namespace {

namespace fs = std::filesystem;
using kovtest::FileLock;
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

enum class Call { OpenRead, CreateWrite, OpenAppend, DeleteFile };

std::string WhyRefused(kov::Platform& platform, Call call, const std::string& path) {
    switch (call) {
    case Call::OpenRead: return platform.OpenRead(path).status.Text();
    case Call::CreateWrite: return platform.CreateWrite(path).status.Text();
    case Call::OpenAppend: return platform.OpenAppend(path).status.Text();
    case Call::DeleteFile: return platform.DeleteFile(path).Text();
    }
    return "";
}

TEST(PosixPlatformReasons, ARefusedCallSaysWhy) {
    struct Case {
        const char* name;
        Call call;
        const char* path;
        const char* reason;
    };
    TempDrive drive;
    TempDrive outside;
    drive.Write("file.que", "data");
    drive.Write("held.que", "data");
    drive.Write("written.que", "data");
    drive.Write("read-only.que", "data");
    drive.SetReadOnly("read-only.que", true);
    drive.MakeFolder("folder");
    ASSERT_EQ(::mkfifo(drive.Host("pipe.que").c_str(), 0600), 0);
    outside.Write("f.que", "a file of the machine");
    fs::create_symlink(outside.Host("f.que"), drive.Host("link.que"));
    fs::create_directory_symlink(outside.Root(), drive.Host("linked"));
    fs::create_hard_link(drive.Host("file.que"), drive.Host("second-name.log"));
    const FileLock held(drive.Host("held.que"));
    const OpenForWriting written(drive.Host("written.que"));

    const Case cases[] = {
        {"a missing file is not found", Call::OpenRead, "c:\\nothing.que", "not found"},
        {"a file in a missing folder is not found", Call::OpenRead, "c:\\nowhere\\f.que", "not found"},
        {"a folder is not a plain file", Call::OpenRead, "c:\\folder", "not a plain file"},
        {"a pipe is not a plain file", Call::OpenRead, "c:\\pipe.que", "not a plain file"},
        {"a symbolic link is not followed", Call::OpenRead, "c:\\link.que", "a link, not followed"},
        {"a folder that is a link is not followed", Call::OpenRead, "c:\\linked\\f.que", "a link, not followed"},
        {"a file another program holds is held", Call::OpenRead, "c:\\held.que", "held by another program"},
        {"a file another program writes is open for writing", Call::OpenRead, "c:\\written.que",
         "open for writing in another program"},
        {"a create over a folder meets no plain file", Call::CreateWrite, "c:\\folder", "not a plain file"},
        {"a create over a read-only file is refused", Call::CreateWrite, "c:\\read-only.que", "read-only"},
        {"a create over a held file is refused", Call::CreateWrite, "c:\\held.que", "held by another program"},
        {"a create in a missing folder is not found", Call::CreateWrite, "c:\\nowhere\\f.que", "not found"},
        {"an append to a read-only file is refused", Call::OpenAppend, "c:\\read-only.que", "read-only"},
        {"an append to a file of two names is refused", Call::OpenAppend, "c:\\second-name.log",
         "a link, not followed"},
        {"a missing file cannot be deleted", Call::DeleteFile, "c:\\nothing.que", "not found"},
        {"a read-only file is not deleted", Call::DeleteFile, "c:\\read-only.que", "read-only"},
        {"a held file is not deleted", Call::DeleteFile, "c:\\held.que", "held by another program"},
        {"a folder is not deleted as a file", Call::DeleteFile, "c:\\folder", "not a plain file"},
    };
    for (const Case& c : cases) EXPECT_EQ(WhyRefused(drive.Platform(), c.call, c.path), c.reason) << c.name;
    EXPECT_EQ(outside.Read("f.que"), "a file of the machine");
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
