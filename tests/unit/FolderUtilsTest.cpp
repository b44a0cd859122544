/*
 * Checks the folder helpers against a temporary drive: whether a folder exists, making one, and
 * emptying one. The fixture's short methods pass its platform on, and the tests then look at the
 * drive itself, so both the return value and the effect on disk are covered.
 */
#include <gtest/gtest.h>

#include "platform/FolderUtils.h"
#include "tests/support/TempDrive.h"

namespace {

class FolderUtilsTest : public ::testing::Test {
protected:
    bool FolderExists(const std::string& path) { return kov::FolderExists(platform, path); }
    bool CreateFolder(const std::string& path) { return kov::CreateFolder(platform, path); }
    bool EmptyFolder(const std::string& path) { return kov::EmptyFolder(platform, path); }

    kovtest::TempDrive drive;
    kov::Platform& platform = drive.Platform();
};

TEST_F(FolderUtilsTest, FolderExistsOnlyForFolders) {
    drive.Write("file", "x");
    drive.MakeFolder("Folder");
    EXPECT_TRUE(FolderExists("c:\\folder"));
    EXPECT_FALSE(FolderExists("c:\\file"));
    EXPECT_FALSE(FolderExists("c:\\none"));
}

TEST_F(FolderUtilsTest, CreateFolderMakesOneLevelOnly) {
    drive.Write("PCITEMP", "a file");
    // A file already has this name, so the call fails and the file keeps its content.
    EXPECT_FALSE(CreateFolder("c:\\PCITEMP"));
    EXPECT_EQ(drive.Read("PCITEMP"), "a file");
    EXPECT_FALSE(CreateFolder("c:\\a\\b"));
    EXPECT_FALSE(drive.Exists("a"));
    EXPECT_TRUE(CreateFolder("c:\\new"));
    // Creating a folder that already exists counts as success.
    EXPECT_TRUE(CreateFolder("c:\\new"));
    EXPECT_TRUE(FolderExists("c:\\new"));
}

TEST_F(FolderUtilsTest, EmptyFolderDeletesOnlyFilesItCan) {
    drive.Write("t/a.que", "a");
    drive.Write("t/b.lst", "b");
    drive.Write("t/ro.que", "r");
    drive.SetReadOnly("t/ro.que", true);
    drive.Write("t/sub/inner", "i");
    // True does not mean the folder is now empty: the read-only file and the subfolder stay, so
    // removing the folder fails below. A missing folder gives false.
    EXPECT_TRUE(EmptyFolder("c:\\t"));
    EXPECT_FALSE(drive.Exists("t/a.que"));
    EXPECT_FALSE(drive.Exists("t/b.lst"));
    EXPECT_TRUE(drive.Exists("t/ro.que"));
    EXPECT_TRUE(drive.Exists("t/sub/inner"));
    EXPECT_FALSE(platform.RemoveFolder("c:\\t"));
    EXPECT_FALSE(EmptyFolder("c:\\missing"));
}

}  // namespace
