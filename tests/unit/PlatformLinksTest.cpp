#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/TempDrive.h"

namespace {

namespace fs = std::filesystem;
using kovtest::TempDrive;

// Name and flag must match in the same entry, so a link listed with the wrong flag counts as not
// listed.
bool Lists(const std::vector<kov::FindEntry>& entries, const std::string& name, bool isLink) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const kov::FindEntry& e) { return e.name == name && e.isLink == isLink; });
}

// What the platform promises about links on the drive, call by call: nothing
// is reached through one, and each is reported where a caller looks.
TEST(PlatformLinks, NothingOnTheDriveIsReachedThroughALink) {
    TempDrive drive;
    TempDrive outside;
    outside.Write("f.que", "a file of the machine");
    fs::create_directory_symlink(outside.Root(), drive.Host("folder"));
    fs::create_symlink(outside.Host("f.que"), drive.Host("file.que"));
    fs::create_hard_link(outside.Host("f.que"), drive.Host("second-name.log"));
    auto& platform = drive.Platform();

    // The second path names a file beyond the linked folder, in another case; it must count as a
    // link too.
    for (const char* path : {"c:\\folder", "c:\\FOLDER\\f.que", "c:\\file.que"}) {
        const auto status = platform.Status(path);
        ASSERT_TRUE(status) << path;
        EXPECT_TRUE(status->isLink) << path;
        EXPECT_EQ(platform.OpenRead(path).file, nullptr) << path;
        EXPECT_EQ(platform.OpenAppend(path).file, nullptr) << path;
    }
    // A hard link is listed below as a plain file, yet bytes appended to it would land in the file
    // outside.
    EXPECT_EQ(platform.OpenAppend("c:\\second-name.log").file, nullptr);
    EXPECT_EQ(platform.CreateWrite("c:\\folder\\new.que").file, nullptr);
    EXPECT_FALSE(platform.CreateFolder("c:\\folder\\sub"));
    EXPECT_FALSE(platform.DeleteFile("c:\\folder\\f.que").ok());

    EXPECT_TRUE(platform.Find("c:\\folder\\*.*").empty());
    const auto root = platform.Find("c:\\*.*");
    EXPECT_TRUE(Lists(root, "folder", true));
    EXPECT_TRUE(Lists(root, "file.que", true));
    EXPECT_TRUE(Lists(root, "second-name.log", false));
    EXPECT_TRUE(Lists(platform.FindThroughLinks("c:\\folder\\*.*"), "f.que", false));  // the search only looks

    EXPECT_TRUE(platform.DeleteFile("c:\\file.que").ok());  // the link goes, never what it leads to
    // symlink_status asks about the link itself, so one left dangling would still be found.
    EXPECT_FALSE(fs::exists(fs::symlink_status(drive.Host("file.que"))));
    EXPECT_EQ(outside.Read("f.que"), "a file of the machine");
    EXPECT_FALSE(outside.Exists("new.que"));
    EXPECT_FALSE(outside.Exists("sub"));
}

// A umask of 0 takes no bits away, so the modes 0600 and 0700 found below are the platform's own
// choice.
TEST(PlatformLinks, WhatTheProgramCreatesIsPrivate) {
    TempDrive drive;
    ::umask(0);
    auto file = drive.Platform().CreateWrite("c:\\new.que").file;
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(drive.Platform().CreateFolder("c:\\PCITEMP"));
    ::umask(022);
    EXPECT_EQ(fs::status(drive.Host("new.que")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(drive.Host("PCITEMP")).permissions(), fs::perms::owner_all);
    EXPECT_FALSE(drive.Platform().Status("c:\\PCITEMP")->ownedByOther);
}

}  // namespace
