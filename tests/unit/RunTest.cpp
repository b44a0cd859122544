#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>

#include "jobs/ArchiveJobs.h"
#include "jobs/PlainFolderJobs.h"
#include "log/EscapedName.h"
#include "platform/DryRunPlatform.h"
#include "run/Run.h"
#include "tests/support/AllocationPeak.h"
#include "tests/support/JobFixture.h"
#include "tests/support/Links.h"
#include "tests/support/OtherUsersEntries.h"
#include "tests/support/QueueRecords.h"

namespace {

using kov::ExitStatus;
using kovtest::CardRecord;
using Lines = std::vector<std::string>;

const std::string kClearQueue = CardRecord("4111111111111111") + CardRecord("5500000000000004");

// A drive with one queue file of clear card numbers and a deposit batch.
class RunTest : public kovtest::JobFixture {
protected:
    RunTest() {
        drive.Write("bdrive/QU00000001.QUE", kClearQueue);
        drive.Write("pos/deposits/C0001.001", "header\r\nsecond\r\ndetail 4111111111111111\r\nclosing\r\n");
    }
};

// Appends a little-endian number of the given width.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The CRC-32 of ZIP headers.
std::uint32_t Crc32(const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : data) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// What is wrong with an archive's one stored queue member.
enum class Member { Whole, BadCrc, Encrypted, UnknownMethod };

// A B archive with one stored queue member (the two clear card records
// unless given), whole, with a CRC (0) that does not match its data, or
// marked encrypted in its headers, or marked compressed with a method
// (PPMd) libzip cannot decompress. Written byte by
// byte: Python's zipfile, the test suite's archive maker, cannot be started
// under Wine.
void WriteArchiveWithOneMember(const kovtest::TempDrive& drive, Member how, const std::string& member = kClearQueue) {
    const std::string name = "order1.que";
    const auto size = static_cast<std::uint32_t>(member.size());
    const auto header = [&](std::uint32_t signature, bool central) {
        std::string h;
        PutLe(h, signature, 4);
        if (central) PutLe(h, 20, 2);  // made by
        const std::uint32_t flags = how == Member::Encrypted ? 1u : 0u;
        const std::uint32_t method = how == Member::UnknownMethod ? 98u : 0u;
        for (const std::uint32_t field : {20u, flags, method, 0u, 0x21u}) PutLe(h, field, 2);  // version .. date
        PutLe(h, how == Member::BadCrc ? 0 : Crc32(member), 4);
        PutLe(h, size, 4);
        PutLe(h, size, 4);
        PutLe(h, static_cast<std::uint32_t>(name.size()), 2);
        PutLe(h, 0, 2);  // extra field
        if (central) {
            for (int field = 0; field < 3; ++field) PutLe(h, 0, 2);  // comment, disk, internal attributes
            PutLe(h, 0, 4);  // external attributes
            PutLe(h, 0, 4);  // offset of the local header
        }
        return h + name;
    };
    std::string zip = header(0x04034b50, false) + member;
    const auto directoryAt = static_cast<std::uint32_t>(zip.size());
    const std::string directory = header(0x02014b50, true);
    zip += directory;
    PutLe(zip, 0x06054b50, 4);
    for (int field = 0; field < 2; ++field) PutLe(zip, 0, 2);  // disk numbers
    for (int field = 0; field < 2; ++field) PutLe(zip, 1, 2);  // entries
    PutLe(zip, static_cast<std::uint32_t>(directory.size()), 4);
    PutLe(zip, directoryAt, 4);
    PutLe(zip, 0, 2);  // comment
    std::filesystem::create_directories(drive.Host("ddrive"));
    std::ofstream(drive.Host("ddrive/B0001.zip"), std::ios::binary) << zip;
}

struct RunCase {
    const char* name;
    // What the drive meets, as the run starts; false where this system
    // cannot make it (a link under Wine).
    std::function<bool(kovtest::TempDrive&, kovtest::FaultyPlatform&)> meanwhile;
    // A file another program holds for the whole run, if any.
    const char* heldFile;
    std::function<kov::Outcome(kov::Run&)> run;
    ExitStatus status;
    int archives;
    int files;
    std::size_t errors;
    std::size_t skipped;
    bool queueProtected;
    Lines lastLogLines;
    // What standard error says, in full.
    std::string errorOutput;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class RunOutcomeTest : public RunTest, public ::testing::WithParamInterface<RunCase> {};

const auto kAutoRun = [](kov::Run& run) { return run.AutoRunUnattended(); };
const auto kNothingMeanwhile = [](auto&, auto&) { return true; };
const auto kScan = [](kov::Run& run) { return run.Scan(kov::ScanScope::JobPlaces, ""); };

// Leaves the drive no file with a card number in the clear, so that a scan
// has nothing to find.
bool WithoutClearFiles(const kovtest::TempDrive& drive) {
    drive.Write("bdrive/QU00000001.QUE", "");
    std::filesystem::remove(drive.Host("pos/deposits/C0001.001"));
    return true;
}

// A scan of a drive arranged to hold one item the scan cannot read, and no
// file with a card number in the clear: it says so, and never ends 0.
RunCase IncompleteScan(const char* name,
                       const std::function<bool(kovtest::TempDrive&, kovtest::FaultyPlatform&)>& arrange,
                       int filesScanned) {
    return {name,
            [arrange](kovtest::TempDrive& drive, kovtest::FaultyPlatform& platform) {
                return arrange(drive, platform) && WithoutClearFiles(drive);
            },
            nullptr,
            kScan,
            ExitStatus::SomethingLeftUndone,
            0, 0, 0, 0, true,
            {"Verify Scan Ended, incomplete: 1 item not read; Clear Card Numbers: 0 Files With Finds: 0 Files Scanned: " +
             std::to_string(filesScanned) + " Members Scanned: 0 Not Read: 1"},
            ""};
}

const RunCase kRunCases[] = {
    {"AnAutomaticRunCountsWhatItProcessed", kNothingMeanwhile, nullptr, kAutoRun,
     ExitStatus::AllDone, 0, 2, 0, 0, true,
     {"[AutoRun Processing End] Processing Time: 0 00:00:00 ",
      "================================================================",
      "ToTal Archives Processed 0\tTotal Files Processed 2"},
     ""},
    // The deposit job's work copy cannot be written: the queue job's file
    // counts, the deposit job's does not, and the run ends with no end line.
    {"AFileErrorEndsTheRunWithoutTheFailedJobsCount",
     [](auto&, kovtest::FaultyPlatform& platform) {
         platform.FailWritesAfter("~C0001.001", 0);
         return true;
     }, nullptr, kAutoRun,
     ExitStatus::FileError, 0, 1, 1, 0, true,
     {"Processing File C0001.001", "ERROR Disk full while accessing c:\\pos\\deposits\\~C0001.001."},
     "kov_pci_util: Disk full while accessing c:\\pos\\deposits\\~C0001.001.\n"},
    {"ARunRefusedByAHeldLockDoesNothing",
     [](kovtest::TempDrive& drive, auto&) {
         drive.Write("KOV_PCI.LCK", "");
         return true;
     }, "KOV_PCI.LCK", kAutoRun,
     ExitStatus::AnotherRunHoldsTheDrive, 0, 0, 0, 0, false,
     {"ERROR Another Run Is in Progress, This Run Did Nothing: c:\\KOV_PCI.LCK"},
     "kov_pci_util: another run is in progress on this drive (c:\\KOV_PCI.LCK is held); this run does nothing.\n"},
    {"ALockThatCannotBeMadeIsNoOtherRunAndNothingStarts",
     [](kovtest::TempDrive& drive, kovtest::FaultyPlatform& platform) {
         drive.MakeFolder("KOV_PCI.LCK");
         platform.FailRenames();
         return true;
     }, nullptr, kAutoRun,
     ExitStatus::CannotStart, 0, 0, 0, 0, false, {},
     "kov_pci_util: cannot create the run lock c:\\KOV_PCI.LCK: a folder has its name and cannot be moved aside (the "
     "rename fails); this run does nothing.\n"},
    {"AButtonsJobsCountAndEndWithoutTotals", kNothingMeanwhile, nullptr,
     [](kov::Run& run) { return run.Jobs({kov::ProcessBDriveQueJob, kov::ProcessZBackJob}); },
     ExitStatus::AllDone, 0, 1, 0, 0, true,
     {"ZBack Processing Start: ", "Zback folder does not exist: ", "ZBack Processing Complete: Archives: 0 Files: 0"},
     ""},
    {"AScanThatFindsANumberSaysSo", kNothingMeanwhile, nullptr, kScan,
     ExitStatus::ClearNumbersFound, 0, 0, 0, 0, false,
     {"Verify Scan Ended, complete; Clear Card Numbers: 3 Files With Finds: 2 Files Scanned: 2 Members Scanned: 0 "
      "Not Read: 0"},
     ""},
    IncompleteScan("AScanThatCannotReadAnEncryptedMemberIsIncomplete",
                   [](kovtest::TempDrive& drive, auto&) {
                       WriteArchiveWithOneMember(drive, Member::Encrypted);
                       return true;
                   },
                   1),
    IncompleteScan("AScanThatCannotDecompressAMemberIsIncomplete",
                   [](kovtest::TempDrive& drive, auto&) {
                       WriteArchiveWithOneMember(drive, Member::UnknownMethod);
                       return true;
                   },
                   1),
    IncompleteScan("AScanThatMeetsALinkInAJobFolderIsIncomplete",
                   [](kovtest::TempDrive& drive, auto&) {
                       return kovtest::MakeFileLink(drive.Host("bdrive/QU00000002.QUE"), drive.Host("pos/KOV_PCI.LOG"));
                   },
                   1),
    IncompleteScan("AScanThatCannotListAJobFolderIsIncomplete",
                   [](kovtest::TempDrive&, kovtest::FaultyPlatform& platform) {
                       platform.MakeUnreadable("c:\\bdrive");
                       return true;
                   },
                   0),
    // The runs below end normally but must not say all was done.
    {"ADriveWithoutAPosFolderIsProbablyTheWrongFolder",
     [](kovtest::TempDrive& drive, auto&) {
         std::filesystem::remove_all(drive.Host("pos"));
         return true;
     }, nullptr, kAutoRun,
     ExitStatus::SomethingLeftUndone, 0, 1, 0, 0, true, {},
     "kov_pci_util: drive C: holds no POS folder (c:\\pos is missing); is the right folder mapped?\n"
     "kov_pci_util: the activity log c:\\pos\\KOV_PCI.LOG cannot be opened (not found); its entries are lost.\n"},
    {"ALogThatCannotBeOpenedLosesItsEntries",
     [](kovtest::TempDrive& drive, auto&) {
         drive.MakeFolder("pos/KOV_PCI.LOG");
         return true;
     }, nullptr, kAutoRun,
     ExitStatus::SomethingLeftUndone, 0, 2, 0, 0, true, {},
     "kov_pci_util: the activity log c:\\pos\\KOV_PCI.LOG cannot be opened (not a plain file); its entries are "
     "lost.\n"},
    {"ALinkInAJobFolderIsSkipped",
     [](kovtest::TempDrive& drive, auto&) {
         return kovtest::MakeFileLink(drive.Host("bdrive/QU00000002.QUE"), drive.Host("pos/deposits/C0001.001"));
     },
     nullptr, [](kov::Run& run) { return run.Jobs({kov::ProcessBDriveQueJob}); },
     ExitStatus::SomethingLeftUndone, 0, 2, 0, 1, true,
     {"ERROR File Is a Link, Not Followed: QU00000002.QUE in c:\\bdrive\\QU00000002.QUE",
      "BDrive QUE Processing Complete: Files: 2"},
     ""},
    {"AQueueFileHeldByAnotherProgramIsAnError", kNothingMeanwhile, "bdrive/QU00000001.QUE",
     [](kov::Run& run) { return run.Jobs({kov::ProcessBDriveQueJob}); },
     ExitStatus::SomethingLeftUndone, 0, 1, 1, 0, false,
     {"ERROR File Not Opened, held by another program: QU00000001.QUE in c:\\bdrive\\QU00000001.QUE",
      "ERROR Encryption Failed on File: QU00000001.QUE in c:\\bdrive\\QU00000001.QUE",
      "BDrive QUE Processing Complete: Files: 1"},
     ""},
    // A file error ends that file only: the other jobs run, and the run
    // ends with status 1 and its end line and totals.
    {"AReadOnlyQueueFileIsAFileErrorThatEndsOnlyThatFile",
     [](kovtest::TempDrive& drive, auto&) {
         drive.SetReadOnly("bdrive/QU00000001.QUE", true);
         return true;
     }, nullptr, kAutoRun,
     ExitStatus::FileError, 0, 2, 1, 0, false,
     {"ERROR Access to c:\\bdrive\\QU00000001.QUE was denied. (the file is read-only)",
      "ERROR Encryption Failed on File: QU00000001.QUE in c:\\bdrive\\QU00000001.QUE",
      "BDrive QUE Processing Complete: Files: 1", "ZBack Processing Start: ", "Zback folder does not exist: ",
      "ZBack Processing Complete: Archives: 0 Files: 0", "DDrive Processing Start: ",
      "DDrive folder does not exist: ", "DDrive Processing Complete Archives: 0 Files 0 ",
      "DDrive Chg Archive Processing Start: ", "DDrive folder does not exist: ",
      "DDrive Chg Archive Processing Complete: Archives: 0 Files: 0", "Deposits Batch File Processing Start: ",
      "Processing File C0001.001", "Deposit Batch File Processing Complete: Files: 1",
      "RunDir File Processing Start: ", "RunDir folder does not exist: ", "RunDir Processing Complete: Files: 0",
      "Report File Processing Start: ", "Report folder does not exist: ", "Report File Processing Complete: Files: 0",
      "[AutoRun Processing End] Processing Time: 0 00:00:00 ",
      "================================================================",
      "ToTal Archives Processed 0\tTotal Files Processed 2"},
     "kov_pci_util: Access to c:\\bdrive\\QU00000001.QUE was denied. (the file is read-only)\n"},
    {"FileErrorsOnEveryFileEndEachFileAndNotTheRun",
     [](auto&, kovtest::FaultyPlatform& platform) {
         platform.FailReplaces();
         return true;
     }, nullptr, kAutoRun,
     ExitStatus::FileError, 0, 2, 2, 0, false,
     {"Processing File C0001.001", "ERROR Access to c:\\pos\\deposits\\C0001.001 was denied.",
      "ERROR Rip Failed on File: C0001.001 in c:\\pos\\deposits\\C0001.001",
      "Deposit Batch File Processing Complete: Files: 1", "RunDir File Processing Start: ",
      "RunDir folder does not exist: ", "RunDir Processing Complete: Files: 0", "Report File Processing Start: ",
      "Report folder does not exist: ", "Report File Processing Complete: Files: 0",
      "[AutoRun Processing End] Processing Time: 0 00:00:00 ",
      "================================================================",
      "ToTal Archives Processed 0\tTotal Files Processed 2"},
     "kov_pci_util: Access to c:\\bdrive\\QU00000001.QUE was denied.\n"
     "kov_pci_util: Access to c:\\pos\\deposits\\C0001.001 was denied.\n"},
    {"AMemberWithABadCrcIsAnError",
     [](kovtest::TempDrive& drive, [[maybe_unused]] kovtest::FaultyPlatform& platform) {
         WriteArchiveWithOneMember(drive, Member::BadCrc);
         return true;
     }, nullptr,
     [](kov::Run& run) { return run.Jobs({kov::ProcessDDriveJob}); },
     ExitStatus::SomethingLeftUndone, 1, 0, 1, 0, false,
     {"ERROR Member Not Extracted, damaged: its content does not match its check sum: order1.que in "
      "c:\\ddrive\\B0001.zip",
      "DDrive Processing Complete Archives: 1 Files 0 "},
     ""},
    {"AnEncryptedMemberIsAnError",
     [](kovtest::TempDrive& drive, [[maybe_unused]] kovtest::FaultyPlatform& platform) {
         WriteArchiveWithOneMember(drive, Member::Encrypted);
         return true;
     }, nullptr,
     [](kov::Run& run) { return run.Jobs({kov::ProcessDDriveJob}); },
     ExitStatus::SomethingLeftUndone, 1, 0, 1, 0, false,
     {"ERROR Member Not Extracted, encrypted: order1.que in "
      "c:\\ddrive\\B0001.zip",
      "DDrive Processing Complete Archives: 1 Files 0 "},
     ""},
    {"AMemberLargerThanTheFreeSpaceIsAnError",
     [](kovtest::TempDrive& drive, [[maybe_unused]] kovtest::FaultyPlatform& platform) {
         WriteArchiveWithOneMember(drive, Member::Whole);
         platform.SetFreeSpace({1000, 1 << 20});
         return true;
     }, nullptr,
     [](kov::Run& run) { return run.Jobs({kov::ProcessDDriveJob}); },
     ExitStatus::SomethingLeftUndone, 1, 0, 1, 0, false,
     {"ERROR Member Left for the Next Run, not enough free space (needs 1 MB, 0 MB free, 1 MB kept in reserve): "
      "order1.que in c:\\ddrive\\B0001.zip",
      "DDrive Processing Complete Archives: 1 Files 0 "},
     ""},
};

TEST_P(RunOutcomeTest, GivesTheStatusTheCountsAndTheLogOfTheRun) {
    const RunCase& c = GetParam();
    std::unique_ptr<kovtest::FileLock> otherProgram;
    if (!c.meanwhile(drive, platform)) GTEST_SKIP() << "this system cannot make what the case needs";
    if (c.heldFile) otherProgram = std::make_unique<kovtest::FileLock>(drive.Host(c.heldFile));

    kov::Run run(context);
    const kov::Outcome outcome = c.run(run);
    otherProgram.reset();  // on Windows nobody else may read a held file

    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.archives, c.archives);
    EXPECT_EQ(outcome.files, c.files);
    EXPECT_EQ(outcome.errors.size(), c.errors);
    EXPECT_EQ(outcome.skipped.size(), c.skipped);
    EXPECT_EQ(drive.Read("bdrive/QU00000001.QUE") != kClearQueue, c.queueProtected);
    EXPECT_EQ(platform.ErrorOutput(), c.errorOutput);
    if (c.lastLogLines.empty()) return;
    const Lines log = LogLines();
    ASSERT_GE(log.size(), c.lastLogLines.size());
    EXPECT_EQ(Lines(log.end() - static_cast<std::ptrdiff_t>(c.lastLogLines.size()), log.end()), c.lastLogLines);
}

INSTANTIATE_TEST_SUITE_P(Runs, RunOutcomeTest, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What may stand at the run lock's name: only a plain file of the running
// user with one name is the lock. Anything else, put there by anyone who may
// write the drive's root, is moved aside under a fresh name, said in the log
// and the outcome, and the run goes on; it never keeps the run from starting.
struct LockCase {
    const char* name;
    // Puts it at the lock's host path; false where this system cannot.
    std::function<bool(kovtest::TempDrive&, const std::string& lock)> put;
    // Its owner holds it open, as a run holds the lock.
    bool held;
    // How the log names it; null for a lock of the running user.
    const char* what;
};

void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }

class RunLockTest : public RunTest, public ::testing::WithParamInterface<LockCase> {
protected:
    // The names at the drive's root that the lock's name starts, but is not.
    Lines AsideNames() const {
        Lines names;
        for (const auto& entry : std::filesystem::directory_iterator(drive.Root())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("KOV_PCI.LCK.", 0) == 0) names.push_back(name);
        }
        return names;
    }
};

const LockCase kLockCases[] = {
    {"ALockLeftByAnEarlierRun", [](auto& drive, auto&) { drive.Write("KOV_PCI.LCK", ""); return true; }, false,
     nullptr},
    {"ALinkLeadingNowhere",
     [](auto& drive, const std::string& lock) { return kovtest::MakeFileLink(lock, drive.Host("made-through-a-link")); },
     false, "a link"},
    {"ALinkToAFolder", [](auto& drive, const std::string& lock) { return kovtest::MakeFolderLink(lock, drive.Host("pos")); },
     false, "a link"},
    {"AFolder", [](auto& drive, auto&) { drive.MakeFolder("KOV_PCI.LCK"); return true; }, false, "a folder"},
    {"APipe", [](auto&, const std::string& lock) { return kovtest::MakePipe(lock); }, false, "a device or pipe"},
    {"AFileOfAnotherUser",
     [](auto& drive, const std::string& lock) {
         drive.Write("KOV_PCI.LCK", "");
         return kovtest::GiveToAnotherUser(lock);
     },
     false, "a file of another user"},
    {"AFileOfAnotherUserThatUserHolds",
     [](auto& drive, const std::string& lock) {
         drive.Write("KOV_PCI.LCK", "");
         return kovtest::GiveToAnotherUser(lock);
     },
     true, "a file of another user"},
    {"ASecondNameOfAnotherFile",
     [](auto& drive, const std::string& lock) {
         drive.Write("pos/other.txt", "another file");
         std::filesystem::create_hard_link(drive.Host("pos/other.txt"), lock);
         return true;
     },
     false, "a file with more than one name"},
};

TEST_P(RunLockTest, OnlyALockOfTheRunningUserCountsAndNothingElseKeepsTheRunFromStarting) {
    const LockCase& c = GetParam();
    const std::string lock = drive.Host("KOV_PCI.LCK");
    if (!c.put(drive, lock)) GTEST_SKIP() << "this system cannot make what the case needs";
#ifdef _WIN32
    if (c.held) GTEST_SKIP() << "Windows moves no file that another program holds";
#endif
    std::unique_ptr<kovtest::FileLock> owner;
    if (c.held) owner = std::make_unique<kovtest::FileLock>(lock);

    kov::Run run(context);
    const kov::Outcome outcome = run.AutoRunUnattended();

    EXPECT_NE(drive.Read("bdrive/QU00000001.QUE"), kClearQueue);
    EXPECT_EQ(platform.ErrorOutput(), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(lock)));
    EXPECT_FALSE(drive.Exists("made-through-a-link"));
    const Lines log = LogLines();
    ASSERT_FALSE(log.empty());
    if (!c.what) {
        EXPECT_EQ(outcome.status, ExitStatus::AllDone);
        EXPECT_EQ(log.front(), "[AutoRun Processing Start by user] ");
        EXPECT_EQ(AsideNames(), Lines{});
        return;
    }
    EXPECT_EQ(outcome.status, ExitStatus::SomethingLeftUndone);
    ASSERT_EQ(outcome.skipped.size(), 1u);
    EXPECT_EQ(outcome.skipped[0].where, "c:\\KOV_PCI.LCK");
    const Lines aside = AsideNames();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0], std::regex("KOV_PCI\\.LCK\\.[0-9a-f]{8}"))) << aside[0];
    EXPECT_EQ(log.front(), std::string("ERROR Not a Run Lock, Moved Aside: ") + c.what + " at c:\\KOV_PCI.LCK, now c:\\" +
                               aside[0]);
    EXPECT_EQ(log[1], "[AutoRun Processing Start by user] ");
}

INSTANTIATE_TEST_SUITE_P(Locks, RunLockTest, ::testing::ValuesIn(kLockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A fresh name that someone took meanwhile is not taken from them: the next
// one is tried.
TEST_F(RunTest, WhatIsMovedAsideFromTheLockTakesNoNameInUse) {
    drive.MakeFolder("KOV_PCI.LCK");
    platform.TakeRenameTargets(1);

    const kov::Outcome outcome = kov::Run(context).AutoRunUnattended();

    EXPECT_EQ(outcome.status, ExitStatus::SomethingLeftUndone);
    int folders = 0;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(drive.Root())) {
        if (entry.path().filename().string().rfind("KOV_PCI.LCK.", 0) != 0) continue;
        (entry.is_directory() ? folders : files) += 1;
    }
    EXPECT_EQ(folders, 1);
    EXPECT_EQ(files, 1);
}

// The lock file's name is the drive's: any user who may write the drive's
// root may remove it, or give it to a fresh file, while a run holds the
// lock. A second run is still refused, by the lock the state folder keeps
// for the drive, and the first holds on.
struct TakenAwayCase {
    const char* name;
    // What else stands at the lock's name once it is removed.
    std::function<void(kovtest::TempDrive&)> after;
};

void PrintTo(const TakenAwayCase& c, std::ostream* out) { *out << c.name; }

class LockTakenAwayTest : public RunTest, public ::testing::WithParamInterface<TakenAwayCase> {};

const TakenAwayCase kTakenAwayCases[] = {
    {"ItsNameRemoved", [](auto&) {}},
    {"AFreshFileAtItsName", [](auto& drive) { drive.Write("KOV_PCI.LCK", ""); }},
};

TEST_P(LockTakenAwayTest, ASecondRunIsStillRefused) {
    const std::string& stateFolder = drive.Settings().stateFolder;
    const kov::RunLock first(platform, stateFolder);
    ASSERT_TRUE(first.IsHeld());
    if (kovtest::RemoveHeldLocksName(drive.Host("KOV_PCI.LCK"))) GetParam().after(drive);

    const kov::RunLock second(platform, stateFolder);

    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(second.Refusal().code(), kov::IoStatus::Code::Held);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_EQ(first.StateLockProblem(), "");
}

INSTANTIATE_TEST_SUITE_P(Locks, LockTakenAwayTest, ::testing::ValuesIn(kTakenAwayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The state folder's lock is the drive's: runs over two drives that keep
// their state in one folder both run.
TEST_F(RunTest, RunsOverTwoDrivesWithOneStateFolderBothRun) {
    kovtest::TempDrive otherDrive;
    const std::string& stateFolder = drive.Settings().stateFolder;

    const kov::RunLock here(platform, stateFolder);
    const kov::RunLock there(otherDrive.Platform(), stateFolder);

    EXPECT_TRUE(here.IsHeld());
    EXPECT_TRUE(there.IsHeld());
    EXPECT_EQ(here.StateLockProblem(), "");
    EXPECT_EQ(there.StateLockProblem(), "");
    const auto locks = std::distance(std::filesystem::directory_iterator(stateFolder), {});
    EXPECT_EQ(locks, 2);
}

// A state folder that cannot be used keeps no run from its work: the run
// holds the drive's lock alone, and says so.
TEST_F(RunTest, WithoutAStateFolderTheRunHasTheDrivesLockAloneAndSaysSo) {
    const std::string notAFolder = drive.Settings().stateFolder;
    std::ofstream(notAFolder) << "a file";
    context.stateFolder = notAFolder;

    const kov::Outcome outcome = kov::Run(context).AutoRunUnattended();

    const std::string problem = "state folder " + notAFolder + " is not a folder; name a folder";
    EXPECT_EQ(outcome.status, ExitStatus::SomethingLeftUndone);
    EXPECT_NE(drive.Read("bdrive/QU00000001.QUE"), kClearQueue);
    ASSERT_EQ(outcome.skipped.size(), 1u);
    EXPECT_EQ(outcome.skipped[0].where, notAFolder);
    EXPECT_EQ(platform.ErrorOutput(), "kov_pci_util: the run lock is kept on the drive only, which users who may "
                                      "write its root can remove: " + problem + "\n");
    const Lines log = LogLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "ERROR Run Lock Kept on the Drive Only: " + problem);
    EXPECT_EQ(log[1], "[AutoRun Processing Start by user] ");
}

// Counts are the run's own: what earlier runs added stays in the totals
// line only.
TEST_F(RunTest, ASecondRunCountsOnlyWhatItAdded) {
    kov::Run(context).Jobs({kov::ProcessBDriveQueJob});
    drive.Write("bdrive/QU00000002.QUE", kClearQueue);
    const kov::Outcome outcome = kov::Run(context).AutoRunUnattended();
    EXPECT_EQ(outcome.files, 3);
    EXPECT_EQ(LogLines().back(), "ToTal Archives Processed 0\tTotal Files Processed 4");
}

TEST_F(RunTest, TheProgressHearsOfTheStartAndTheEndAroundThePause) {
    struct Recorder : kov::RunProgress {
        explicit Recorder(kovtest::FaultyPlatform& platform) : platform(platform) {}
        void Started() override { heard.push_back("started, pauses " + std::to_string(platform.Sleeps().size())); }
        void Finished() override { heard.push_back("finished, pauses " + std::to_string(platform.Sleeps().size())); }
        void PauseOver() override { heard.push_back("over, pauses " + std::to_string(platform.Sleeps().size())); }
        kovtest::FaultyPlatform& platform;
        Lines heard;
    } progress(platform);
    kov::Run(context).AutoRun(&progress);
    EXPECT_EQ(progress.heard, (Lines{"started, pauses 0", "finished, pauses 0", "over, pauses 1"}));
    EXPECT_EQ(platform.Sleeps(), std::vector<int>{3000});
}

// The dry run is the automatic run over a platform that writes nothing:
// the same outcome, and the drive as it was, leftovers of an earlier run
// included.
TEST_F(RunTest, ADryRunCountsAsTheRealOneAndLeavesTheDriveAsItWas) {
    drive.Write("bdrive/~QU00000009.QUE", "an earlier run's work copy");
    drive.Write("PCITEMP/order1.que", "an earlier run's member");
    kov::DryRunPlatform dryRun(platform, kov::kScratchFolder, kov::kActivityLog, drive.Settings().stateFolder,
                                kov::EscapedName);
    kov::ActivityLog dryLog(dryRun);
    kov::JobContext dryContext{dryRun, dryLog, keys, counters, context.reportFileError};

    kov::Run run(dryContext);
    const kov::Outcome outcome = run.AutoRunUnattended();
    run.EndWithCleanUp();

    EXPECT_EQ(outcome.status, ExitStatus::AllDone);
    EXPECT_EQ(outcome.files, 2);
    EXPECT_EQ(drive.Read("bdrive/QU00000001.QUE"), kClearQueue);
    EXPECT_EQ(drive.Read("bdrive/~QU00000009.QUE"), "an earlier run's work copy");
    EXPECT_EQ(drive.Read("PCITEMP/order1.que"), "an earlier run's member");
    EXPECT_FALSE(drive.Exists("pos/KOV_PCI.LOG"));
    EXPECT_FALSE(drive.Exists("KOV_PCI.LCK"));
    EXPECT_NE(platform.Output().find("[AutoRun Processing Start by user] "), std::string::npos);
}

// The dry run unpacks and protects a member as the real run does, in a
// file of the state folder that has no name, never in memory: the memory it
// takes does not follow the member's size, and nothing is left behind once
// the dry run's platform is gone (Windows shows an unnamed file until then).
TEST_F(RunTest, ADryRunHoldsNoMemberInMemory) {
    std::string member;
    for (int record = 0; record < 256 * 1024; ++record) member += CardRecord("4111111111111111");
    WriteArchiveWithOneMember(drive, Member::Whole, member);
    const std::string archive = drive.Read("ddrive/B0001.zip");
    member = {};
    auto dryRun = std::make_unique<kov::DryRunPlatform>(platform, kov::kScratchFolder, kov::kActivityLog,
                                                        drive.Settings().stateFolder, kov::EscapedName);
    kov::ActivityLog dryLog(*dryRun);
    kov::JobContext dryContext{*dryRun, dryLog, keys, counters, context.reportFileError};

    const kovtest::AllocationPeak peak;
    kov::Run run(dryContext);
    const kov::Outcome outcome = run.AutoRunUnattended();
    run.EndWithCleanUp();
    EXPECT_LT(peak.Bytes(), std::size_t{4} << 20);
    dryRun.reset();

    EXPECT_EQ(outcome.status, ExitStatus::AllDone);
    EXPECT_EQ(outcome.archives, 1);
    EXPECT_EQ(outcome.files, 3);
    EXPECT_TRUE(drive.Read("ddrive/B0001.zip") == archive) << "the dry run changed the archive";
    EXPECT_TRUE(std::filesystem::is_empty(drive.Settings().stateFolder));
}

TEST_F(RunTest, TheEndEmptiesAndRemovesTheScratchFolderUnderTheLockOnly) {
    drive.Write("PCITEMP/order1.que", "a member");
    drive.Write("KOV_PCI.LCK", "");
    {
        kovtest::FileLock otherRun(drive.Host("KOV_PCI.LCK"));
        kov::Run(context).EndWithCleanUp();
        EXPECT_EQ(drive.Read("PCITEMP/order1.que"), "a member");
    }
    kov::Run(context).EndWithCleanUp();
    EXPECT_FALSE(drive.Exists("PCITEMP"));
    EXPECT_EQ(LogLines(), (Lines{"ERROR Another Run Is in Progress, This Run Did Nothing: c:\\KOV_PCI.LCK",
                                 "================================================================",
                                 "ToTal Archives Processed 0\tTotal Files Processed 0",
                                 "================================================================",
                                 "ToTal Archives Processed 0\tTotal Files Processed 0"}));
}

}  // namespace
