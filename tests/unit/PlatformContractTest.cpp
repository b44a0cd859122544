// What the platform promises on every system, run on each: the host's own
// way of making a link, of holding a file as another program does and of
// making a file read-only comes from tests/support. What only one system
// has (modes and owners, access lists, drive letters) is tested in
// PosixPlatformTest and Win32PlatformTest.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/Environment.h"
#include "platform/FolderUtils.h"
#include "platform/HeldFolder.h"
#include "tests/support/EnvironmentVariable.h"
#include "tests/support/Links.h"
#include "tests/support/PlatformProbes.h"
#include "tests/support/TempDrive.h"
#include "util/FileError.h"
#include "util/NameCompare.h"

namespace {

namespace fs = std::filesystem;
using kovtest::FileLock;
using kovtest::Rewrite;
using kovtest::StartRewrite;
using kovtest::TempDrive;

std::vector<std::string> Names(const std::vector<kov::FindEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

bool Lists(const std::vector<kov::FindEntry>& entries, const std::string& name, bool isLink) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const kov::FindEntry& e) { return e.name == name && e.isLink == isLink; });
}

// The name the system's own tools give the machine: Windows keeps it in
// COMPUTERNAME (upper case, cut to 15 characters), Linux in the kernel.
TEST(PlatformContract, HostNameIsTheMachinesName) {
    TempDrive drive;
    const std::string host = drive.Platform().HostName();
    ASSERT_FALSE(host.empty());
    if (const std::string computerName = kov::EnvironmentVariable("COMPUTERNAME"); !computerName.empty()) {
        EXPECT_TRUE(kov::StartsWithIgnoreCase(host, computerName)) << host << " is not " << computerName;
        return;
    }
    std::string kernelName;
    std::getline(std::ifstream("/proc/sys/kernel/hostname"), kernelName);
    EXPECT_EQ(host, kernelName);
}

// A variable is read whole whatever its characters and length (Windows
// answers a short buffer with the length it needs); one not set is empty.
TEST(PlatformContract, EnvironmentVariablesAreReadWholeInUtf8) {
    const std::string kasse = "Kasse-\xC3\xBC\xE4\xB8\xAD";  // Kasse-ü中
    for (const std::string& value : {"C:\\POS\\" + kasse + "\\settings.ini",
                                     "C:\\" + std::string(300, 'x') + "\\" + kasse + std::string(300, 'y')}) {
        {
            kovtest::ScopedEnvironmentVariable set("KOV_TEST_VARIABLE", value);
            EXPECT_EQ(kov::EnvironmentVariable("KOV_TEST_VARIABLE"), value);
        }
        EXPECT_EQ(kov::EnvironmentVariable("KOV_TEST_VARIABLE"), "");
    }
}

TEST(PlatformContract, AFileHeldByAnotherProgramIsNeitherOpenedNorDeleted) {
    TempDrive drive;
    drive.Write("held.que", "data");
    {
        FileLock held(drive.Host("held.que"));
        EXPECT_EQ(drive.Platform().OpenRead("c:\\held.que").file, nullptr);
        EXPECT_EQ(drive.Platform().CreateWrite("c:\\held.que").file, nullptr);
        EXPECT_EQ(drive.Platform().OpenAppend("c:\\held.que").file, nullptr);
        EXPECT_FALSE(drive.Platform().DeleteFile("c:\\held.que").ok());
    }
    EXPECT_EQ(drive.Read("held.que"), "data");  // a refused create truncates nothing
    auto file = drive.Platform().OpenRead("c:\\held.que").file;
    ASSERT_NE(file, nullptr);
    // While the program has it, the POS cannot take it either.
    EXPECT_THROW(FileLock(drive.Host("held.que")), std::runtime_error);
}

// 255 bytes (POSIX) or UTF-16 units (Windows) is the longest name.
TEST(PlatformContract, ANameAtTheFileSystemsLimitFitsAndOneMoreDoesNot) {
    TempDrive drive;
    drive.MakeFolder("bdrive");
    const std::string longest = "QU" + std::string(249, '1') + ".QUE";
    EXPECT_TRUE(drive.Platform().NameFits("c:\\bdrive\\" + longest));
    EXPECT_FALSE(drive.Platform().NameFits("c:\\bdrive\\~" + longest));
    EXPECT_TRUE(drive.Platform().NameFits("c:\\missing\\~" + longest)) << "the create tells what is wrong";
    auto file = drive.Platform().CreateWrite("c:\\bdrive\\" + longest).file;
    ASSERT_NE(file, nullptr);
    file->Write("data", 4);
    file->Close();
    EXPECT_EQ(drive.Read("bdrive/" + longest), "data");
}

TEST(PlatformContract, OpenReadRefusesFoldersAndMissingFiles) {
    TempDrive drive;
    drive.MakeFolder("folder");
    EXPECT_EQ(drive.Platform().OpenRead("c:\\folder").file, nullptr);
    EXPECT_EQ(drive.Platform().OpenRead("c:\\nothing").file, nullptr);
    EXPECT_EQ(drive.Platform().CreateWrite("c:\\missing\\new.que").file, nullptr);
}

TEST(PlatformContract, FreeSpaceIsThatOfTheFileSystemAFolderIsOn) {
    TempDrive drive;
    drive.MakeFolder("folder");
    const auto root = drive.Platform().FreeSpace("c:\\");
    const auto folder = drive.Platform().FreeSpace("c:\\folder");
    ASSERT_TRUE(root && folder);
    EXPECT_GT(root->total, 0);
    EXPECT_LE(root->available, root->total);
    EXPECT_EQ(folder->total, root->total);
    EXPECT_FALSE(drive.Platform().FreeSpace("c:\\nothing"));
}

TEST(PlatformContract, CreateWriteTruncatesAndAppendWritesAtTheEnd) {
    TempDrive drive;
    drive.Write("f.txt", "old content");
    auto file = drive.Platform().CreateWrite("c:\\f.txt").file;
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Size(), 0);
    file->Write("new", 3);
    file->Close();
    auto log = drive.Platform().OpenAppend("c:\\f.txt").file;
    ASSERT_NE(log, nullptr);
    log->Seek(0);
    log->Write("+", 1);
    log->Close();
    EXPECT_EQ(drive.Read("f.txt"), "new+");
}

TEST(PlatformContract, FindMatchesLongNamesOnlyInNameOrderIgnoringCase) {
    TempDrive drive;
    // QU00000001.QUEUE has a short name QU0000~1.QUE on Windows, which the
    // system's own matching would take for QU*.QUE.
    for (const char* name : {"qu2.que", "QU1.QUE", "Qu3.que", "other.txt", "QU00000001.QUEUE"})
        drive.Write(std::string("b/") + name, "");
    drive.MakeFolder("b/QUTEMP.QUE");
    const auto entries = drive.Platform().Find("c:\\B\\QU*.QUE");
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"QU1.QUE", "qu2.que", "Qu3.que", "QUTEMP.QUE"}));
    EXPECT_TRUE(entries.back().isFolder);
    EXPECT_EQ(Names(drive.Platform().Find("c:\\b\\*.*")).front(), ".");
    EXPECT_TRUE(drive.Platform().Find("c:\\missing\\*.*").empty());
}

// An empty listing is an empty folder or one that cannot be listed: only
// ListStatus tells which.
TEST(PlatformContract, ListStatusTellsAnEmptyFolderFromAMissingOne) {
    TempDrive drive;
    drive.MakeFolder("empty");
    drive.Write("file.que", "");
    auto& platform = drive.Platform();
    EXPECT_TRUE(platform.ListStatus("c:\\EMPTY").ok());
    EXPECT_TRUE(platform.ListStatus("c:").ok());
    EXPECT_EQ(platform.ListStatus("c:\\missing").code(), kov::IoStatus::Code::Missing);
    EXPECT_EQ(platform.ListStatus("c:\\missing\\deeper").code(), kov::IoStatus::Code::Missing);
    EXPECT_FALSE(platform.ListStatus("c:\\file.que").ok());
}

TEST(PlatformContract, NamesBeyondAsciiPassAsUtf8) {
    TempDrive drive;
    const std::string name = "\xC3\x9C" "berweisung.que";  // Überweisung.que
    auto file = drive.Platform().CreateWrite("c:\\" + name).file;
    ASSERT_NE(file, nullptr);
    file->Write("x", 1);
    file->Close();
    EXPECT_EQ(Names(drive.Platform().Find("c:\\*.que")), std::vector<std::string>{name});
    EXPECT_NE(drive.Platform().OpenRead("c:\\" + name).file, nullptr);
}

TEST(PlatformContract, ReadOnlyFilesAreNeitherDeletedNorRewritten) {
    TempDrive drive;
    drive.Write("ro.txt", "keep");
    drive.SetReadOnly("ro.txt", true);
    EXPECT_TRUE(drive.Platform().Status("c:\\ro.txt")->readOnly);
    EXPECT_FALSE(drive.Platform().DeleteFile("c:\\ro.txt").ok());
    EXPECT_EQ(drive.Platform().CreateWrite("c:\\ro.txt").file, nullptr);
    EXPECT_NE(drive.Platform().OpenRead("c:\\ro.txt").file, nullptr);
    EXPECT_EQ(drive.Read("ro.txt"), "keep");
}

// Each refused open and delete says why, in the words the log and the
// scan's report show.
TEST(PlatformContract, ARefusedCallSaysWhy) {
    using kovtest::RefusingCall;
    TempDrive drive;
    drive.Write("held.que", "data");
    drive.Write("read-only.que", "data");
    drive.SetReadOnly("read-only.que", true);
    drive.MakeFolder("folder");
    const FileLock held(drive.Host("held.que"));
    kovtest::ExpectRefusals(drive.Platform(), {
        {"a missing file is not found", RefusingCall::OpenRead, "c:\\nothing.que", "not found"},
        {"a file in a missing folder is not found", RefusingCall::OpenRead, "c:\\nowhere\\f.que", "not found"},
        {"a folder is not a plain file", RefusingCall::OpenRead, "c:\\folder", "not a plain file"},
        {"a file another program holds is held", RefusingCall::OpenRead, "c:\\held.que", "held by another program"},
        {"a create over a folder meets no plain file", RefusingCall::CreateWrite, "c:\\folder", "not a plain file"},
        {"a create over a read-only file is refused", RefusingCall::CreateWrite, "c:\\read-only.que", "read-only"},
        {"a create over a held file is refused", RefusingCall::CreateWrite, "c:\\held.que", "held by another program"},
        {"a create in a missing folder is not found", RefusingCall::CreateWrite, "c:\\nowhere\\f.que", "not found"},
        {"an append to a read-only file is refused", RefusingCall::OpenAppend, "c:\\read-only.que", "read-only"},
        {"an append to a held file is refused", RefusingCall::OpenAppend, "c:\\held.que", "held by another program"},
        {"a missing file cannot be deleted", RefusingCall::DeleteFile, "c:\\nothing.que", "not found"},
        {"a read-only file is not deleted", RefusingCall::DeleteFile, "c:\\read-only.que", "read-only"},
        {"a held file is not deleted", RefusingCall::DeleteFile, "c:\\held.que", "held by another program"},
        {"a folder is not deleted as a file", RefusingCall::DeleteFile, "c:\\folder", "not a plain file"},
    });
}

TEST(PlatformContract, ReplaceRefusesAReadOnlyTargetOrAnotherFileAtTheWorkCopysName) {
    TempDrive drive;
    drive.Write("f.que", "old");
    {
        Rewrite rewrite = StartRewrite(drive, "new");
        drive.SetReadOnly("f.que", true);
        EXPECT_THROW(drive.Platform().Replace(*rewrite.work, *rewrite.original), kov::FileError);
    }
    EXPECT_EQ(drive.Read("f.que"), "old");
    EXPECT_EQ(drive.Read("~f.que"), "new");

    drive.SetReadOnly("f.que", false);
    {
        Rewrite rewrite = StartRewrite(drive, "new");
        fs::rename(drive.Host("~f.que"), drive.Host("moved.que"));
        drive.Write("~f.que", "put there by another program");
        EXPECT_THROW(drive.Platform().Replace(*rewrite.work, *rewrite.original), kov::FileError);
    }
    EXPECT_EQ(drive.Read("f.que"), "old");
    EXPECT_EQ(drive.Read("~f.que"), "put there by another program");
}

// A second name (a hard link) could be any file of the machine: the log is
// never appended to through one, though the entry is a plain file.
TEST(PlatformContract, AFileWithASecondNameIsNeverAppendedTo) {
    TempDrive drive;
    TempDrive outside;
    outside.Write("f.txt", "a file of the machine");
    fs::create_hard_link(outside.Host("f.txt"), drive.Host("second-name.log"));
    EXPECT_EQ(drive.Platform().OpenAppend("c:\\second-name.log").file, nullptr);
    EXPECT_TRUE(Lists(drive.Platform().Find("c:\\*.*"), "second-name.log", false));
    EXPECT_EQ(outside.Read("f.txt"), "a file of the machine");
}

// A rename never takes a name that is in use, and moves a link or a folder
// itself, whatever it leads to or holds.
TEST(PlatformContract, ARenameTakesOnlyAFreeNameAndMovesTheEntryItself) {
    TempDrive drive;
    TempDrive outside;
    outside.Write("f.que", "a file of the machine");
    drive.Write("a.que", "a");
    drive.Write("b.que", "b");
    drive.Write("folder/f.que", "in the folder");
    auto& platform = drive.Platform();

    EXPECT_EQ(platform.Rename("c:\\a.que", "c:\\B.QUE").Text(), "the name is taken");
    EXPECT_EQ(platform.Rename("c:\\a.que", "c:\\folder").Text(), "the name is taken");
    EXPECT_EQ(drive.Read("a.que"), "a");
    EXPECT_EQ(drive.Read("b.que"), "b");
    EXPECT_EQ(platform.Rename("c:\\nothing.que", "c:\\c.que").Text(), "not found");

    EXPECT_TRUE(platform.Rename("c:\\A.QUE", "c:\\c.que").ok());
    EXPECT_TRUE(platform.Rename("c:\\folder", "c:\\moved").ok());
    EXPECT_FALSE(drive.Exists("a.que"));
    EXPECT_EQ(drive.Read("c.que"), "a");
    EXPECT_EQ(drive.Read("moved/f.que"), "in the folder");

    if (!kovtest::MakeFileLink(drive.Host("link.que"), outside.Host("f.que"))) return;  // no links under Wine
    EXPECT_TRUE(platform.Rename("c:\\link.que", "c:\\moved\\link.que").ok());
    EXPECT_TRUE(fs::is_symlink(drive.Host("moved/link.que")));
    EXPECT_EQ(outside.Read("f.que"), "a file of the machine");
}

// What the platform promises about links on the drive, call by call: nothing
// is reached through one, and each is reported where a caller looks.
TEST(PlatformContract, NothingOnTheDriveIsReachedThroughALink) {
    TempDrive drive;
    TempDrive outside;
    outside.Write("f.que", "a file of the machine");
    if (!kovtest::MakeFolderLink(drive.Host("folder"), outside.Root()) ||
        !kovtest::MakeFileLink(drive.Host("file.que"), outside.Host("f.que")))
        GTEST_SKIP() << "this system makes no links";
    auto& platform = drive.Platform();
    for (const char* path : {"c:\\folder", "c:\\FOLDER\\f.que", "c:\\file.que"}) {
        const auto status = platform.Status(path);
        ASSERT_TRUE(status) << path;
        EXPECT_TRUE(status->isLink) << path;
        EXPECT_EQ(kovtest::WhyRefused(platform, kovtest::RefusingCall::OpenRead, path), "a link, not followed") << path;
        EXPECT_EQ(platform.OpenAppend(path).file, nullptr) << path;
    }
    EXPECT_EQ(platform.CreateWrite("c:\\folder\\new.que").file, nullptr);
    EXPECT_FALSE(platform.CreateFolder("c:\\folder\\sub"));
    EXPECT_FALSE(platform.DeleteFile("c:\\folder\\f.que").ok());
    EXPECT_FALSE(platform.RemoveFolder("c:\\folder"));
    EXPECT_FALSE(platform.FreeSpace("c:\\folder"));
    EXPECT_TRUE(platform.Find("c:\\folder\\*.*").empty());
    EXPECT_EQ(platform.ListStatus("c:\\folder").code(), kov::IoStatus::Code::Link);
    const auto root = platform.Find("c:\\*.*");
    EXPECT_TRUE(Lists(root, "folder", true));
    EXPECT_TRUE(Lists(root, "file.que", true));
    EXPECT_FALSE(platform.FolderIdentity("c:\\folder"));

    EXPECT_TRUE(platform.DeleteFile("c:\\file.que").ok());  // the link goes, never what it leads to
    EXPECT_FALSE(fs::exists(fs::symlink_status(drive.Host("file.que"))));
    EXPECT_NE(platform.CreateWrite("c:\\folder").file, nullptr);  // a link in the way is removed, not followed
    EXPECT_EQ(outside.Read("f.que"), "a file of the machine");
    EXPECT_FALSE(outside.Exists("new.que"));
    EXPECT_FALSE(outside.Exists("sub"));
}

}  // namespace

// Another user renames a folder the program holds, and puts a folder of
// its own at the name: what the program does under the path stays in the
// folder held. POSIX lets the rename happen and reaches the folder through
// its descriptor; Windows refuses the rename while the folder is held.
TEST(PlatformContract, WhatIsDoneUnderAHeldFolderStaysInItWhereverItsNameGoes) {
    TempDrive drive;
    kov::Platform& platform = drive.Platform();
    drive.MakeFolder("held");
    std::unique_ptr<kov::HeldFolder> held = platform.HoldFolder("c:\\held");
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->AtItsPath());

    std::error_code error;
    fs::rename(drive.Host("held"), drive.Host("moved"), error);
    const bool renamed = !error;
#ifdef _WIN32
    EXPECT_FALSE(renamed) << "a held folder was renamed";
#endif
    const std::string heldNow = renamed ? "moved" : "held";
    if (renamed) {
        drive.MakeFolder("held");
        EXPECT_FALSE(held->AtItsPath());
    }
    auto file = platform.CreateWrite("c:\\held\\member.que").file;
    ASSERT_NE(file, nullptr);
    file->Write("card", 4);
    file->Close();
    EXPECT_EQ(drive.Read(heldNow + "/member.que"), "card");
    EXPECT_EQ(Names(platform.Find("c:\\held\\*.que")), std::vector<std::string>{"member.que"});
    EXPECT_TRUE(kov::EmptyFolder(platform, "c:\\held"));
    EXPECT_TRUE(fs::is_empty(drive.Host(heldNow)));

    // Let go of, the path leads to whatever has the name again.
    drive.Write(heldNow + "/member.que", "again");
    held.reset();
    EXPECT_EQ(platform.OpenRead("c:\\held\\member.que").file == nullptr, renamed);
}
