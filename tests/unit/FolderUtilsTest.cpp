#include "tests/support/DialogFixture.h"

namespace {

class FolderUtilsTest : public kovtest::DialogFixture {};

TEST_F(FolderUtilsTest, FolderExistsOnlyForFolders) {
    drive.Write("file", "x");
    drive.MakeFolder("Folder");
    EXPECT_TRUE(dialog->FolderExists("c:\\folder"));
    EXPECT_FALSE(dialog->FolderExists("c:\\file"));
    EXPECT_FALSE(dialog->FolderExists("c:\\none"));
}

TEST_F(FolderUtilsTest, CreateFolderMakesOneLevelOnly) {
    drive.Write("PCITEMP", "a file");
    EXPECT_FALSE(dialog->CreateFolder("c:\\PCITEMP"));
    EXPECT_EQ(drive.Read("PCITEMP"), "a file");
    EXPECT_FALSE(dialog->CreateFolder("c:\\a\\b"));
    EXPECT_FALSE(drive.Exists("a"));
    EXPECT_TRUE(dialog->CreateFolder("c:\\new"));
    EXPECT_TRUE(dialog->CreateFolder("c:\\new"));
    EXPECT_TRUE(dialog->FolderExists("c:\\new"));
}

TEST_F(FolderUtilsTest, EmptyFolderDeletesOnlyFilesItCan) {
    drive.Write("t/a.que", "a");
    drive.Write("t/b.lst", "b");
    drive.Write("t/ro.que", "r");
    drive.SetReadOnly("t/ro.que", true);
    drive.Write("t/sub/inner", "i");
    EXPECT_TRUE(dialog->EmptyFolder("c:\\t"));
    EXPECT_FALSE(drive.Exists("t/a.que"));
    EXPECT_FALSE(drive.Exists("t/b.lst"));
    EXPECT_TRUE(drive.Exists("t/ro.que"));
    EXPECT_TRUE(drive.Exists("t/sub/inner"));
    EXPECT_FALSE(platform.RemoveFolder("c:\\t"));
    EXPECT_FALSE(dialog->EmptyFolder("c:\\missing"));
}

}  // namespace
