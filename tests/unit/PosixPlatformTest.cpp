#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/PlatformWrapper.h"
#include "platform/WorkCopy.h"
#include "platform/posix/UniqueFd.h"
#include "platform/posix/OpenFileWriters.h"
#include "protect/QueueFileProtection.h"
#include "tests/support/OtherProgramFile.h"
#include "tests/support/OtherUsersEntries.h"
#include "tests/support/QueueRecords.h"
#include "tests/support/SameBytes.h"
#include "tests/support/PlatformProbes.h"
#include "tests/support/TempDrive.h"
#include "util/FileError.h"
#include "verify/VerifyScan.h"

namespace {

using kovtest::Rewrite;
using kovtest::StartRewrite;
using kovtest::TempDrive;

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

// A walk goes on from the folder the last one ended in, but not from one
// that another program moved, replaced or swapped for a link since.
TEST(PosixPlatform, AWalkNeverGoesOnFromAFolderReplacedSinceTheLastOne) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        const char* first;  // the folder the first walk lists
        std::function<void(TempDrive&)> change;
        std::vector<std::string> listed;  // c:\a\b then
    };
    const auto replace = [](const char* folder, const char* movedTo) {
        return [=](TempDrive& drive) {
            fs::rename(drive.Host(folder), drive.Host(movedTo));
            drive.Write("a/b/new.que", "x");
        };
    };
    const Case cases[] = {
        {"TheFolderItself", "c:\\a\\b\\*.*", replace("a/b", "a/moved"), {"new.que"}},
        {"TheFolderAboveIt", "c:\\a\\b\\*.*", replace("a", "moved"), {"new.que"}},
        {"AFolderPassedOnTheWayUp", "c:\\a\\b\\c\\*.*", replace("a/b", "a/moved"), {"new.que"}},
        {"TheFolderSwappedForALink", "c:\\a\\b\\*.*",
         [](TempDrive& drive) {
             fs::rename(drive.Host("a/b"), drive.Host("a/moved"));
             fs::create_directory_symlink(drive.Host("a/moved"), drive.Host("a/b"));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDrive drive;
        drive.Write("a/b/old.que", "x");
        drive.MakeFolder("a/b/c");
        auto& platform = drive.Platform();
        ASSERT_FALSE(platform.Find(c.first).empty());
        c.change(drive);
        EXPECT_EQ(kov::FileNames(platform.Find("c:\\a\\b\\*.*")), c.listed);
        EXPECT_EQ(platform.OpenRead("c:\\a\\b\\old.que").status.code(),
                  c.listed.empty() ? kov::IoStatus::Code::Link : kov::IoStatus::Code::Missing);
    }
}

TEST(PosixPlatform, ExactNameWinsOverOtherCase) {
    TempDrive drive;
    drive.Write("pos/Log.txt", "upper");
    drive.Write("pos/log.txt", "lower");
    EXPECT_EQ(drive.Platform().HostPath("c:\\pos\\log.txt"), drive.Host("pos/log.txt"));
    EXPECT_EQ(drive.Platform().HostPath("c:\\pos\\LOG.TXT"), drive.Host("pos/Log.txt"));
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

TEST(PosixPlatform, ReplaceWhoseRenameFailsLeavesTheOriginalWhole) {
    TempDrive drive;
    drive.Write("f.que", "old");
    Rewrite rewrite = StartRewrite(drive, "new");
    std::filesystem::remove(drive.Host("~f.que"));
    drive.MakeFolder("~f.que");  // a folder cannot be renamed over a file
    EXPECT_THROW(drive.Platform().Replace(*rewrite.work, *rewrite.original), kov::FileError);
    EXPECT_EQ(drive.Read("f.que"), "old");
}

// A folder sync the system refuses is an error, not a quiet success: the
// rename it was to make durable could still be lost.
TEST(PosixPlatform, AFolderSyncThatFailsIsAFileErrorNamingTheFolder) {
    TempDrive drive;
    kov::DriveMap drives;
    drives.Map('C', drive.Root());
    drives.Map('P', "/proc");  // its folders cannot be synced
    kov::PosixPlatform platform(drives);
    EXPECT_NO_THROW(platform.SyncFolder("c:\\"));
    for (const std::string folder : {"p:\\", "c:\\missing"}) {
        SCOPED_TRACE(folder);
        try {
            platform.SyncFolder(folder);
            ADD_FAILURE() << "no error";
        } catch (const kov::FileError& error) {
            EXPECT_EQ(error.path(), folder);
        }
    }
}

// Calls another program's change just before the rewrite takes the file's
// place: after the work copy was written, before the replace.
class ChangeBeforeReplace : public kov::PlatformWrapper {
public:
    ChangeBeforeReplace(kov::Platform& target, std::function<void()> change)
        : PlatformWrapper(target), change_(std::move(change)) {}
    kov::IoStatus Replace(kov::File& workCopy, kov::File& original) override {
        change_();
        return PlatformWrapper::Replace(workCopy, original);
    }

private:
    std::function<void()> change_;
};

// Where the file system gives no read lease, the file's size and
// modification time are all that tell a rewrite that another program wrote
// to the file meanwhile; what that program wrote must stay.
TEST(PosixPlatform, WithoutLeasesAFileWrittenDuringItsRewriteIsLeftAsTheWriterLeftIt) {
    struct Writer {
        const char* name;
        std::function<void(std::fstream&)> write;
    };
    const Writer writers[] = {
        {"appends a record", [](std::fstream& file) {
             file.seekp(0, std::ios::end);
             file << kovtest::CardRecord("5500000000000004");
         }},
        {"overwrites bytes in place", [](std::fstream& file) {
             file.seekp(45);
             file << "5500000000000004";
         }},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        TempDrive drive;
        drive.Write("bdrive/QU1.QUE", kovtest::CardRecord("4111111111111111"));
        // Long ago, so that a write now shows in the modification time
        // whatever the file system clock's resolution.
        std::filesystem::last_write_time(drive.Host("bdrive/QU1.QUE"),
                                         std::filesystem::last_write_time(drive.Host("bdrive/QU1.QUE")) -
                                             std::chrono::hours(24));
        std::string written;
        kov::DriveMap drives;
        drives.Map('C', drive.Root());
        kov::PosixPlatform withoutLeases(drives, kov::PosixPlatform::ReadLeases::NotTaken);
        ChangeBeforeReplace platform(withoutLeases, [&] {
            std::fstream file(drive.Host("bdrive/QU1.QUE"), std::ios::in | std::ios::out | std::ios::binary);
            writer.write(file);
            file.close();
            written = drive.Read("bdrive/QU1.QUE");
        });
        kov::KeyRotation keys;
        keys.SetKeys(drive.Settings().cardFieldKeys);

        EXPECT_EQ(kov::ProtectQueueFile(platform, keys, "c:\\bdrive\\QU1.QUE").ending,
                  kov::ProcessResult::Ending::ChangedMeanwhile);
        ASSERT_FALSE(written.empty()) << "the rewrite never came to its replace";
        EXPECT_TRUE(kovtest::SameBytes(drive.Read("bdrive/QU1.QUE"), written));
        EXPECT_FALSE(drive.Exists("bdrive/~QU1.QUE"));
    }
}

// Another program that writes to the file after Replace's last check,
// just before the rename, writes to the file being replaced: what it adds
// goes onto the new file, and the replace says so; a writer that may still
// write to the old file, or changed it without adding, is told too.
TEST(PosixPlatform, WhatAnotherProgramWritesJustBeforeTheRenameIsKeptAndTold) {
    using Code = kov::IoStatus::Code;
    using Leases = kov::PosixPlatform::ReadLeases;
    struct Case {
        const char* name;
        Leases leases;
        std::function<void(const std::string& host, kov::UniqueFd& keptOpen)> write;
        Code status;
        std::string content;  // the file's after the replace
    };
    const auto append = [](bool keepOpen) {
        return [=](const std::string& host, kov::UniqueFd& keptOpen) {
            kov::UniqueFd fd(::open(host.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
            ASSERT_EQ(::write(fd.Get(), "more", 4), 4);
            if (keepOpen) keptOpen = std::move(fd);
        };
    };
    const auto openOnly = [](const std::string& host, kov::UniqueFd&) {
        const kov::UniqueFd opened(::open(host.c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_TRUE(opened.IsOpen());
    };
    const auto overwrite = [](const std::string& host, kov::UniqueFd&) {
        kov::UniqueFd fd(::open(host.c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_EQ(::write(fd.Get(), "OLD", 3), 3);
    };
    const Case cases[] = {
        {"nobody writes", Leases::Taken, [](const std::string&, kov::UniqueFd&) {}, Code::Ok, "new"},
        {"appends and closes", Leases::Taken, append(false), Code::WrittenWhileReplaced, "newmore"},
        {"appends and keeps it open", Leases::Taken, append(true), Code::OpenedWhileReplaced, "newmore"},
        {"opens it for writing only", Leases::Taken, openOnly, Code::OpenedWhileReplaced, "new"},
        {"appends, without leases", Leases::NotTaken, append(false), Code::WrittenWhileReplaced, "newmore"},
        {"overwrites in place, without leases", Leases::NotTaken, overwrite, Code::OpenedWhileReplaced, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDrive drive;
        drive.Write("f.que", "old");
        // Long ago, so that a write now shows in the modification time.
        std::filesystem::last_write_time(drive.Host("f.que"),
                                         std::filesystem::last_write_time(drive.Host("f.que")) - std::chrono::hours(24));
        kov::DriveMap drives;
        drives.Map('C', drive.Root());
        kov::PosixPlatform platform(drives, c.leases);
        kov::UniqueFd keptOpen;
        platform.SetBeforeReplaceRename([&](const std::string&) { c.write(drive.Host("f.que"), keptOpen); });
        auto original = platform.OpenRead("c:\\f.que").file;
        auto work = platform.CreateWrite("c:\\~f.que").file;
        ASSERT_TRUE(original && work);
        work->Write("new", 3);
        work->Sync();
        work->Close();

        EXPECT_EQ(platform.Replace(*work, *original).Text(), kov::IoStatus(c.status).Text());
        EXPECT_EQ(drive.Read("f.que"), c.content);
        EXPECT_FALSE(drive.Exists("~f.que"));
    }
}

TEST(PosixPlatform, WhatTheProgramCreatesIsPrivate) {
    TempDrive drive;
    ::umask(0);
    auto file = drive.Platform().CreateWrite("c:\\new.que").file;
    ASSERT_NE(file, nullptr);
    ASSERT_NE(drive.Platform().OpenLock("c:\\new.lck").file, nullptr);
    EXPECT_TRUE(drive.Platform().CreateFolder("c:\\PCITEMP"));
    ::umask(022);
    for (const char* name : {"new.que", "new.lck"})
        EXPECT_EQ(std::filesystem::status(drive.Host(name)).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << name;
    EXPECT_EQ(std::filesystem::status(drive.Host("PCITEMP")).permissions(), std::filesystem::perms::owner_all);
    EXPECT_FALSE(drive.Platform().Status("c:\\PCITEMP")->ownedByOther);
}

// A folder of the running user left open to others is closed to them as a
// new one would be; the drive's root and other users' folders stay as they are.
TEST(PosixPlatform, AFolderOfTheRunningUserIsMadePrivate) {
    TempDrive drive;
    drive.MakeFolder("PCITEMP");
    drive.MakeFolder("theirs");
    for (const char* folder : {"", "PCITEMP", "theirs"}) ::chmod(drive.Host(folder).c_str(), 0777);
    const bool otherUser = kovtest::GiveToAnotherUser(drive.Host("theirs"));
    auto& platform = drive.Platform();

    EXPECT_TRUE(platform.MakeFolderPrivate("c:\\pcitemp").ok());
    EXPECT_EQ(platform.MakeFolderPrivate("c:\\").Text(), "no permission");
    EXPECT_EQ(platform.MakeFolderPrivate("c:\\nothing").Text(), "not found");
    if (otherUser) {
        EXPECT_EQ(platform.MakeFolderPrivate("c:\\theirs").Text(), "no permission");
        EXPECT_EQ(std::filesystem::status(drive.Host("theirs")).permissions(), std::filesystem::perms::all);
    }

    EXPECT_EQ(std::filesystem::status(drive.Host("PCITEMP")).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(std::filesystem::status(drive.Host("")).permissions(), std::filesystem::perms::all);
}

TEST(PosixPlatform, FileErrorNamesTheFileAndTheCause) {
    const kov::FileError error(kov::FileError::Cause::DiskFull, "c:\\bdrive\\~QU1.QUE");
    EXPECT_STREQ(error.what(), "Disk full while accessing c:\\bdrive\\~QU1.QUE.");
}

// The search for writers where no lease is given: another process's
// descriptor open for writing is found; one open for reading, and this
// process's own, are not.
TEST(OpenFileWriters, FindsAnotherProcessWritingNotOneReadingNorThisOne) {
    TempDrive drive;
    drive.Write("f.que", "data");
    const std::string host = drive.Host("f.que");
    struct stat file {};
    ASSERT_EQ(::stat(host.c_str(), &file), 0);
    const kovtest::OtherProgramFile reader(host, O_RDONLY);
    const int own = ::open(host.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(own, 0);
    EXPECT_FALSE(kov::SearchOtherWriters(file).found);
    const kovtest::OtherProgramFile writer(host, O_WRONLY | O_APPEND);
    EXPECT_TRUE(kov::SearchOtherWriters(file).found);
    ::close(own);
}

// A search by a user who may not look at root's processes tells that it did
// not see every writer, rather than that there is none.
TEST(OpenFileWriters, ASearchThatCannotSeeOtherUsersProcessesSaysSo) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody) GTEST_SKIP() << "needs root and the user nobody";
    TempDrive drive;
    drive.Write("f.que", "data");
    struct stat file {};
    ASSERT_EQ(::stat(drive.Host("f.que").c_str(), &file), 0);
    const kovtest::OtherProgramFile writer(drive.Host("f.que"), O_WRONLY);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(2);
        const kov::WriterSearch search = kov::SearchOtherWriters(file);
        ::_exit(!search.found && search.seen == kov::WritersSeen::Some ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << WEXITSTATUS(status);
}

// A folder the running user may not list is told apart from an empty one,
// and the scan lists it as not read (with c:\bdrive\zback, the job place
// in it). Root may list every folder, so the
// platform and the scan run as the user nobody.
TEST(FolderListing, AFolderTheUserMayNotListIsNotReadAndSaysWhy) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody) GTEST_SKIP() << "needs root and the user nobody";
    TempDrive drive;
    drive.Write("bdrive/QU00000001.QUE", kovtest::CardRecord("4111111111111111"));
    drive.MakeFolder("ddrive");
    ASSERT_EQ(::chmod(drive.Root().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(drive.Host("ddrive").c_str(), 0755), 0);
    ASSERT_EQ(::chmod(drive.Host("bdrive").c_str(), 0700), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(2);
        kov::DriveMap drives;
        drives.Map('C', drive.Root());
        kov::PosixPlatform platform(drives);
        const bool told = platform.ListStatus("c:\\ddrive").ok() && platform.ListStatus("c:\\nothing").code() ==
                                                                      kov::IoStatus::Code::Missing &&
                          platform.ListStatus("c:\\bdrive").code() == kov::IoStatus::Code::NoPermission;
        kov::VerifyReport report(platform, nullptr);
        kov::RunVerifyScan(platform, kov::ScanScope::JobPlaces, report, "");
        ::_exit(!told ? 3 : report.unreadable == 2 && report.Completeness() == "incomplete: 2 items not read" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << WEXITSTATUS(status);
}

}  // namespace
