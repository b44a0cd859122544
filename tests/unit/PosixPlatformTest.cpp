#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "util/FileError.h"
#include "tests/support/TempDrive.h"

namespace {

using kovtest::FileLock;
using kovtest::TempDrive;

std::vector<std::string> Names(const std::vector<kov::FindEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

TEST(PosixPlatform, LooksUpEveryComponentIgnoringCase) {
    TempDrive drive;
    drive.Write("BDrive/Qu00000001.que", "x");
    auto& platform = drive.Platform();
    EXPECT_EQ(platform.HostPath("c:\\bdrive\\QU00000001.QUE"), drive.Host("BDrive/Qu00000001.que"));
    EXPECT_EQ(platform.HostPath("C:/BDRIVE/new.txt"), drive.Host("BDrive/new.txt"));
    EXPECT_EQ(platform.HostPath("c:\\missing\\Sub"), drive.Host("missing/Sub"));
    EXPECT_EQ(platform.HostPath("d:\\bdrive"), "");
    EXPECT_EQ(platform.HostPath("c:\\bdrive\\..\\..\\etc"), "");
}

TEST(PosixPlatform, ExactNameWinsOverOtherCase) {
    TempDrive drive;
    drive.Write("pos/Log.txt", "upper");
    drive.Write("pos/log.txt", "lower");
    EXPECT_EQ(drive.Platform().HostPath("c:\\pos\\log.txt"), drive.Host("pos/log.txt"));
    EXPECT_EQ(drive.Platform().HostPath("c:\\pos\\LOG.TXT"), drive.Host("pos/Log.txt"));
}

TEST(PosixPlatform, OpenFailsWhileAnotherProgramHoldsTheFile) {
    TempDrive drive;
    drive.Write("held.que", "data");
    {
        FileLock lock(drive.Host("held.que"));
        EXPECT_EQ(drive.Platform().OpenRead("c:\\held.que").file, nullptr);
        EXPECT_EQ(drive.Platform().CreateWrite("c:\\held.que").file, nullptr);
        EXPECT_FALSE(drive.Platform().DeleteFile("c:\\held.que").ok());
    }
    EXPECT_EQ(drive.Read("held.que"), "data");  // a refused create truncates nothing
    EXPECT_NE(drive.Platform().OpenRead("c:\\held.que").file, nullptr);
}

TEST(PosixPlatform, OpenReadRefusesFoldersAndMissingFiles) {
    TempDrive drive;
    drive.MakeFolder("folder");
    EXPECT_EQ(drive.Platform().OpenRead("c:\\folder").file, nullptr);
    EXPECT_EQ(drive.Platform().OpenRead("c:\\nothing").file, nullptr);
}

TEST(PosixPlatform, FindListsMatchesInNameOrderIgnoringCase) {
    TempDrive drive;
    for (const char* name : {"qu2.que", "QU1.QUE", "Qu3.que", "other.txt"}) drive.Write(std::string("b/") + name, "");
    drive.MakeFolder("b/QUTEMP.QUE");
    const auto entries = drive.Platform().Find("c:\\B\\QU*.QUE");
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"QU1.QUE", "qu2.que", "Qu3.que", "QUTEMP.QUE"}));
    EXPECT_TRUE(entries.back().isFolder);
    EXPECT_EQ(Names(drive.Platform().Find("c:\\b\\*.*")).front(), ".");
    EXPECT_TRUE(drive.Platform().Find("c:\\missing\\*.*").empty());
}

// The file as read and its work copy, written and closed, ready to replace it.
struct Rewrite {
    std::unique_ptr<kov::File> original;
    std::unique_ptr<kov::File> work;
};

Rewrite StartRewrite(TempDrive& drive, const std::string& content) {
    Rewrite rewrite{drive.Platform().OpenRead("c:\\f.que").file, drive.Platform().CreateWrite("c:\\~f.que").file};
    rewrite.work->Write(content.data(), content.size());
    rewrite.work->Sync();
    rewrite.work->Close();
    return rewrite;
}

// A folder read once to find a name in another case is remembered: the
// names the platform adds and removes there, and those another program adds
// later, are found by the next lookups all the same.
TEST(PosixPlatform, NamesInAnotherCaseFollowTheFolderAsItChanges) {
    TempDrive drive;
    drive.Write("f.que", "old");
    auto& platform = drive.Platform();
    const auto opens = [&](const std::string& path) { return platform.OpenRead(path).file != nullptr; };
    EXPECT_TRUE(opens("c:\\F.QUE"));
    platform.CreateWrite("c:\\New.que").file->Close();
    EXPECT_TRUE(opens("c:\\NEW.QUE"));
    EXPECT_TRUE(platform.DeleteFile("c:\\new.QUE").ok());
    EXPECT_FALSE(opens("c:\\NEW.QUE"));
    EXPECT_TRUE(platform.CreateFolder("c:\\Sub"));
    EXPECT_TRUE(platform.RemoveFolder("c:\\SUB"));
    EXPECT_FALSE(platform.Status("c:\\sub"));

    Rewrite rewrite = StartRewrite(drive, "new");
    EXPECT_TRUE(platform.Replace(*rewrite.work, *rewrite.original).ok());
    EXPECT_FALSE(opens("c:\\~F.QUE"));
    EXPECT_TRUE(opens("c:\\F.QUE"));

    // Another program's change, a tick of the file system's clock later.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    drive.Write("Other.que", "x");
    EXPECT_TRUE(opens("c:\\OTHER.QUE"));
    platform.CreateWrite("c:\\other.QUE").file->Close();
    EXPECT_TRUE(drive.Exists("Other.que"));
    EXPECT_FALSE(drive.Exists("other.QUE"));
}

TEST(PosixPlatform, ReplacePutsTheWorkCopyInPlaceKeepingPermissions) {
    TempDrive drive;
    drive.Write("f.que", "old");
    ::chmod(drive.Host("f.que").c_str(), 0640);
    Rewrite rewrite = StartRewrite(drive, "new");
    EXPECT_TRUE(drive.Platform().Replace(*rewrite.work, *rewrite.original).ok());
    EXPECT_EQ(drive.Read("f.que"), "new");
    EXPECT_FALSE(drive.Exists("~f.que"));
    struct stat st {};
    ::stat(drive.Host("f.que").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(PosixPlatform, ReplaceRefusesAReadOnlyTargetAndKeepsBothFiles) {
    TempDrive drive;
    drive.Write("f.que", "old");
    Rewrite rewrite = StartRewrite(drive, "new");
    drive.SetReadOnly("f.que", true);
    EXPECT_THROW(drive.Platform().Replace(*rewrite.work, *rewrite.original), kov::FileError);
    EXPECT_EQ(drive.Read("f.que"), "old");
    EXPECT_EQ(drive.Read("~f.que"), "new");
}

TEST(PosixPlatform, ReplaceWhoseRenameFailsLeavesTheOriginalWhole) {
    TempDrive drive;
    drive.Write("f.que", "old");
    Rewrite rewrite = StartRewrite(drive, "new");
    std::filesystem::remove(drive.Host("~f.que"));
    drive.MakeFolder("~f.que");  // a folder cannot be renamed over a file
    EXPECT_THROW(drive.Platform().Replace(*rewrite.work, *rewrite.original), kov::FileError);
    EXPECT_EQ(drive.Read("f.que"), "old");
}

TEST(PosixPlatform, ReadOnlyFilesAreNeitherDeletedNorRewritten) {
    TempDrive drive;
    drive.Write("ro.txt", "keep");
    drive.SetReadOnly("ro.txt", true);
    EXPECT_TRUE(drive.Platform().Status("c:\\ro.txt")->readOnly);
    EXPECT_FALSE(drive.Platform().DeleteFile("c:\\ro.txt").ok());
    EXPECT_EQ(drive.Platform().CreateWrite("c:\\ro.txt").file, nullptr);
    EXPECT_NE(drive.Platform().OpenRead("c:\\ro.txt").file, nullptr);
    EXPECT_EQ(drive.Read("ro.txt"), "keep");
}

TEST(PosixPlatform, FileErrorNamesTheFileAndTheCause) {
    const kov::FileError error(kov::FileError::Cause::DiskFull, "c:\\bdrive\\~QU1.QUE");
    EXPECT_STREQ(error.what(), "Disk full while accessing c:\\bdrive\\~QU1.QUE.");
}

}  // namespace
