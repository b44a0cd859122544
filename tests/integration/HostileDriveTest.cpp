// The nightly job runs as root over folders that other users write: what
// they put there (links, their own folders, writes during a rewrite, a second
// run) must never turn it against the machine or lose their data.

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "jobs/ArchiveJobs.h"
#include "jobs/PlainFolderJobs.h"
#include "platform/HostPlatform.h"
#include "run/RunLock.h"
#include "platform/FolderUtils.h"
#include "platform/PlatformWrapper.h"
#include "platform/WorkCopy.h"
#include "platform/posix/OpenFileWriters.h"
#include "res/Resources.h"
#include "tests/support/CardNumberScan.h"
#include "tests/support/DeepTree.h"
#include "tests/support/CardNumberScan.h"
#include "tests/support/DialogFixture.h"
#include "tests/support/OtherProgramFile.h"
#include "tests/support/QueueRecords.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SameBytes.h"
#include "tests/support/ZipTool.h"
#include "util/NameCompare.h"
#include "verify/VerifyScan.h"

namespace {

namespace fs = std::filesystem;
using kovtest::CardRecord;
using kovtest::TempDrive;
using Lines = std::vector<std::string>;

// This is the unprotected state of a queue file. Tests compare a file with it: equal means the job
// left the file alone, different means the job rewrote it.
const std::string kQueue = CardRecord("4111111111111111");
// The record another program adds through Writer. It carries a different card number, so kQueue +
// kOtherQueue is what a file must hold when neither the old content nor the addition was lost.
const std::string kOtherQueue = CardRecord("5500000000000004");
const std::string kDeposit = "BATCH 0001\r\nSTORE 12\r\nDETAIL 4111111111111111 12.00\r\nTOTAL 12.00\r\n";
// A fixed-width line of 80 characters: 5 for the leading number and its space, 44 spaces, the 16
// digits of the card number at offset 49, then 15 spaces. Changing a padding length moves the card
// number to another column.
const std::string kDetail = "0001 " + std::string(44, ' ') + "4111111111111111" + std::string(15, ' ');
const std::string kList = "DEPOSIT LIST\r\n" + kDetail + "\r\n";

// Returns the permission bits of a host path, with the set-id and sticky bits, and without the
// file type. A path that cannot be read gives 0, which none of the expected modes equals, so a
// missing file fails the comparison.
mode_t ModeOf(const std::string& host) {
    struct stat st {};
    // lstat looks at the entry itself, so a link put in place of the file would show the link's
    // own mode and not that of its target.
    return ::lstat(host.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The unprivileged account the permission checks switch to.
const passwd* Nobody() { return ::getpwnam("nobody"); }

// Whether the user nobody can open the host file for reading, asked of a
// child process that takes on that user; empty where the test cannot switch.
std::optional<bool> NobodyCanRead(const std::string& host) {
    // Looked up before the fork, so the child has only the switch of user and the open left to do.
    const passwd* nobody = Nobody();
    // Only root may take on another user. Without root, or without such an account, there is no
    // answer, and the caller must treat the empty result as "not checked", not as "cannot read".
    if (::geteuid() != 0 || !nobody) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        // The order matters: groups first, then the group id, then the user id. Once setuid has
        // given up root, the other two calls would be refused. Exit code 2 marks a failed switch,
        // apart from 0 for readable and 1 for not readable, and _exit ends the child without
        // running the exit handlers of the test program it was forked from.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(2);
        ::_exit(::open(host.c_str(), O_RDONLY) >= 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal, or one that could not switch user, says nothing about the file's
    // permissions, so it must not count as "cannot read".
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 2) return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

// Runs an action of the test just before a chosen call, as another program
// or user would act at that moment.
class HookPlatform : public kov::PlatformWrapper {
public:
    using PlatformWrapper::PlatformWrapper;

    // The three hooks are empty by default, and an empty hook is skipped. A test sets only those
    // it needs, and the calls are then passed on unchanged.
    std::function<void(const std::string&)> beforeOpenRead;
    std::function<void(const std::string&)> beforeCreateWrite;
    std::function<void(kov::File& workCopy, kov::File& original)> beforeReplace;

    // The hook runs before the call is passed on, so whatever it renames or replaces on the host
    // is already in place when the real platform resolves the path.
    kov::Opened OpenRead(const std::string& path) override {
        if (beforeOpenRead) beforeOpenRead(path);
        return PlatformWrapper::OpenRead(path);
    }
    kov::Opened CreateWrite(const std::string& path) override {
        if (beforeCreateWrite) beforeCreateWrite(path);
        return PlatformWrapper::CreateWrite(path);
    }
    // By now the job has finished writing the work copy and the real Replace has not begun. A
    // change the hook makes to the original therefore falls between the job's reading of the file
    // and the platform's own checks.
    kov::IoStatus Replace(kov::File& workCopy, kov::File& original) override {
        if (beforeReplace) beforeReplace(workCopy, original);
        return PlatformWrapper::Replace(workCopy, original);
    }
};

// What a job needs, over a platform of the test's own.
struct Jobs {
    // The log is built on the same platform as the jobs, so log writes pass through the test's
    // hooks too. That is why the hooks compare paths before they act.
    explicit Jobs(kov::Platform& on) : platform(on), log(on) { keys.SetKeys({"12345", "23456", "34567", "45678", "56789"}); }
    // The context works on this object's own counters, which the tests read after the job, so the
    // Jobs object must outlive the job. The callback for file errors does nothing, as errors are
    // checked through the counters and the log.
    kov::JobContext Context() { return {platform, log, keys, counters, [](const kov::FileError&) {}}; }

    kov::Platform& platform;
    kov::ActivityLog log;
    kov::KeyRotation keys;
    kov::RunCounters counters;
};

// Another program writing to a file, in a process of its own: it opens the
// file for appending, and writes one record when told to.
struct Writer : kovtest::OtherProgramFile {
    // O_APPEND puts the record at the end the file has at the moment of the write, and without
    // O_TRUNC the open itself leaves the content alone. The handle stays bound to the file that
    // was opened, even if another file later takes over its name.
    explicit Writer(const std::string& host) : OtherProgramFile(host, O_WRONLY | O_APPEND, kOtherQueue) {}
};

// Two host folders are in play: the inherited drive, which the program sees as C:, and outside,
// which it must never reach. Tests place links from the first to the second, run a job or the
// start-up clean-up, then check that outside is unchanged and that the log holds the expected
// line.
class HostileDriveTest : public kovtest::DialogFixture {
protected:
    void SetUp() override {
        Run({});  // keys and cipher as initialisation leaves them
        // The set-up run has written to the log as well. Removing it lets tests compare LogLines()
        // with the full list of lines their own actions cause.
        fs::remove(drive.Host("pos/KOV_PCI.LOG"));
    }

    // A link on the drive to a host path, its folder made first.
    void Link(const std::string& relative, const std::string& target) {
        // Only the link's parent folder is made. The link itself must not exist yet, as
        // create_symlink fails on a name already taken.
        fs::create_directories(fs::path(drive.Host(relative)).parent_path());
        fs::create_symlink(target, drive.Host(relative));
    }
    // Asks about the entry itself, so it is true for a link whether or not its target exists.
    bool IsLink(const std::string& relative) { return fs::is_symlink(drive.Host(relative)); }
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing. A plain exists() would call it absent and hide a link that the program failed to
    // remove.
    bool ExistsAtAll(const std::string& relative) { return fs::exists(fs::symlink_status(drive.Host(relative))); }
    std::vector<std::string> Members(const std::string& host) { return kovtest::MemberNames(kovtest::ReadZip(host)); }
    // The drive C: as the platform sees a file system that gives no read
    // lease, such as a network share.
    kov::DriveMap DriveC() const {
        // Maps the same host folder that the fixture's drive uses, so a PosixPlatform built from
        // this map, with a lease setting of its own, works on the files the test wrote through
        // drive.
        kov::DriveMap drives;
        drives.Map('C', drive.Root());
        return drives;
    }
    // Whether this machine lets the test see the open files of every
    // process (a container may hide some even from root).
    bool EveryProcessSeen() const {
        // Anything short of Every counts as no, and so does a failed stat. The answer depends on
        // the machine, so tests use it to choose what to expect and do not assert it.
        struct stat root {};
        return ::stat(drive.Root().c_str(), &root) == 0 && kov::SearchOtherWriters(root).seen == kov::WritersSeen::Every;
    }
    // The line that tells how writers are found in a folder without leases.
    std::string WriterSearchLine(const std::string& folder) const {
        // The same search is a NOTE where the open files of all processes can be seen and an ERROR
        // where some are hidden. Building the expected line here lets one test pass on both kinds
        // of machine.
        return (EveryProcessSeen() ? "NOTE Leases Unavailable on the File System of " + folder +
                                         ", Writers Found by Their Open Files"
                                   : "ERROR Leases Unavailable on the File System of " + folder +
                                         ", Open Files of Some Programs Not Seen");
    }

    // A folder of this machine outside the drive.
    TempDrive outside;
};

// A work copy stands beside its file under the same name with ~ in front, a name that other users
// can predict. If the program opened a link waiting there, it would write through it into the
// victim file.
TEST_F(HostileDriveTest, ALinkAtAWorkCopysNameIsRemovedNeverFollowed) {
    struct Case {
        std::string folder, name, content;
        std::function<int(const std::string&)> process;
    };
    // Three entry points, each with content of its own format, so that each rewrite has a card
    // number to protect and really needs its work copy.
    const Case cases[] = {
        {"bdrive", "QU00000001.QUE", kQueue, [&](const std::string& p) { return dialog->ProtectQueueFile(p); }},
        {"pos/deposits", "c0001.001", kDeposit, [&](const std::string& p) { return dialog->RipDepositBatch(p); }},
        {"Report", "Deposit.lst", kList, [&](const std::string& p) { return dialog->ProtectListFile(p); }},
    };
    for (const Case& c : cases) {
        outside.Write("victim", "a file of the machine\n");
        drive.Write(c.folder + "/" + c.name, c.content);
        Link(c.folder + "/~" + c.name, outside.Host("victim"));
        // Builds the program's form of the path from the relative one: pos/deposits and c0001.001
        // become c:\pos\deposits\c0001.001.
        std::string path = "c:\\" + c.folder + "\\" + c.name;
        std::replace(path.begin(), path.end(), '/', '\\');

        EXPECT_EQ(c.process(path), 0) << c.name;
        EXPECT_EQ(outside.Read("victim"), "a file of the machine\n") << c.name;
        // The work copy is renamed to the file's name at the end. Had the link been kept as the
        // work copy, the link itself would now stand there.
        EXPECT_FALSE(IsLink(c.folder + "/" + c.name)) << c.name;
        // Shows that the file was really rewritten. Without this check, a job that gave up on
        // meeting the link would pass the test.
        EXPECT_NE(drive.Read(c.folder + "/" + c.name), c.content) << c.name;
        EXPECT_FALSE(ExistsAtAll(c.folder + "/~" + c.name)) << c.name;
    }
}

// The link is named pcitemp while the program asks for PCITEMP, so it must be recognised when the
// names differ in case. Three operations meet it in turn: the archive job, a direct EmptyFolder,
// and the clean-up that a new RunLock does.
TEST_F(HostileDriveTest, AScratchFolderThatIsALinkIsRefusedAndNothingIsDeletedOrUnpackedThere) {
    kovtest::MakeZip(drive.Host("ddrive/B0001.zip"), {{"order1.que", kQueue}});
    outside.Write("keep.txt", "keep");
    Link("pcitemp", outside.Root());

    EXPECT_EQ(dialog->ProcessDDriveJob(), 0);
    EXPECT_FALSE(kov::EmptyFolder(platform, "c:\\PCITEMP"));
    kov::RunLock nextStart(platform);

    EXPECT_EQ(outside.Read("keep.txt"), "keep");
    EXPECT_FALSE(outside.Exists("order1.que"));
    EXPECT_EQ(Members(drive.Host("ddrive/B0001.zip")), Lines{"order1.que"});
    // There is no "Processing Complete" line: without a usable scratch folder the job stops at the
    // first archive.
    EXPECT_EQ(LogLines(), (Lines{"DDrive Processing Start: ", "Processing Archive c:\\ddrive\\B0001.zip",
                                 "ERROR Folder Is a Link, Not Followed: c:\\PCITEMP"}));
}

// The folder is genuine when the job starts and becomes a link halfway, so a check made only at
// the start would not be enough.
TEST_F(HostileDriveTest, AScratchFolderSwappedForALinkDuringTheRunIsNotFollowed) {
    for (int swapAtOpen : {0, 2}) {  // 0: at the extraction; 2: when the protected file is added back
        SCOPED_TRACE(swapAtOpen);
        // The previous round leaves a link at PCITEMP and the real folder beside it. remove_all on
        // a link removes the link and not what it points to, so outside keeps its file.
        fs::remove_all(drive.Host("PCITEMP"));
        fs::remove_all(drive.Host("PCITEMP.real"));
        kovtest::MakeZip(drive.Host("ddrive/B0001.zip"), {{"order1.que", kQueue}});
        // The outside file bears the member's name, so following the link shows either way: a
        // write would replace INJECTED, and a read would carry INJECTED into the archive.
        outside.Write("order1.que", "INJECTED");
        const auto swap = [&] {
            fs::rename(drive.Host("PCITEMP"), drive.Host("PCITEMP.real"));
            fs::create_directory_symlink(outside.Root(), drive.Host("PCITEMP"));
        };
        HookPlatform hooks(drive.Platform());
        bool swapped = false;
        int opens = 0;
        // In the round for 0 the swap comes just before the member is created in the scratch
        // folder. The flag keeps it to one swap, as a second would rename the link itself.
        hooks.beforeCreateWrite = [&](const std::string& path) {
            if (swapAtOpen == 0 && !swapped && kov::EqualsIgnoreCase(path, "c:\\PCITEMP\\order1.que")) swap(), swapped = true;
        };
        // Counts the opens of the unpacked member and swaps just before the second. In the round
        // for 0 the count is already 1 at the first open, so this hook never swaps.
        hooks.beforeOpenRead = [&](const std::string& path) {
            if (kov::EqualsIgnoreCase(path, "c:\\PCITEMP\\order1.que") && ++opens == swapAtOpen) swap(), swapped = true;
        };
        Jobs jobs(hooks);
        kov::ProcessDDriveJob(jobs.Context());

        // If the job no longer made the expected calls, no swap would happen and the checks below
        // would prove nothing, so the test stops here.
        ASSERT_TRUE(swapped);
        EXPECT_EQ(outside.Read("order1.que"), "INJECTED");
        const auto zip = kovtest::ReadZip(drive.Host("ddrive/B0001.zip"));
        ASSERT_TRUE(zip.ok) << zip.error;
        for (const auto& member : zip.members) EXPECT_EQ(member.content.find("INJECTED"), std::string::npos);
        // Moved at the extraction, the archive is left for the next run;
        // at the add, the protected member still comes from the folder held.
        EXPECT_EQ(kovtest::MemberNames(zip), Lines{swapAtOpen == 0 ? "order1.que" : "PCITEMP/order1.que"});
    }
}

// A user who may write the drive's root renames the scratch folder aside
// while an archive is worked on, to keep what was unpacked there.
TEST_F(HostileDriveTest, AScratchFolderMovedAsideDuringTheUnpackKeepsNoCardNumberAnywhere) {
    for (const char* name : {"B0001.zip", "B0002.zip", "B0003.zip", "B0004.zip"})
        kovtest::MakeZip(drive.Host(std::string("ddrive/") + name), {{"order1.que", kQueue}, {"charge1.que", kOtherQueue}});
    // Numbers the moves, so the folder goes to P.1, P.2 and P.3 in turn and no rename meets an
    // earlier one.
    int moves = 0;
    const auto moveAside = [&] { fs::rename(drive.Host("PCITEMP"), drive.Host("P." + std::to_string(++moves))); };
    std::string archive;
    HookPlatform hooks(drive.Platform());
    // B0001: between two members' extraction; B0002: before its first member
    // is protected; B0003: once its archive is opened for the rewrite.
    hooks.beforeCreateWrite = [&](const std::string& path) {
        // The archive holds order1.que first and charge1.que second, so at this call the first
        // member is already unpacked, in the clear, in the folder that is moved.
        if (archive == "B0001.zip" && kov::EqualsIgnoreCase(path, "c:\\PCITEMP\\charge1.que")) moveAside();
    };
    int archiveOpens = 0;
    hooks.beforeOpenRead = [&](const std::string& path) {
        if (path.rfind("c:\\ddrive\\B", 0) == 0) {
            const std::string name = path.substr(10);
            // Counts opens of the same archive in a row and starts again at 1 when the name
            // changes. For B0003.zip the first open gives 1 and the second gives 2, which is where
            // the folder is moved.
            archiveOpens = name == archive ? archiveOpens + 1 : 1;
            archive = name;
            if (archive == "B0003.zip" && archiveOpens == 2) moveAside();
        }
        if (archive == "B0002.zip" && kov::EqualsIgnoreCase(path, "c:\\PCITEMP\\charge1.que")) moveAside();
    };
    Jobs jobs(hooks);
    kov::ProcessDDriveJob(jobs.Context());
    // One move for each of the first three archives. B0004.zip is left undisturbed, to show that
    // the job makes a new scratch folder and goes on after a move.
    ASSERT_EQ(moves, 3);

    // The archives left hold their members as they were; everything else on
    // the drive is scanned, every folder the moves made included.
    for (const auto& entry : fs::recursive_directory_iterator(drive.Root())) {
        // These two archives were left for the next run and still hold their card numbers rightly,
        // so scanning them would fail the test for the wrong reason.
        if (!entry.is_regular_file() || entry.path().filename() == "B0001.zip" || entry.path().filename() == "B0002.zip")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(kovtest::FindCardNumbers(content).empty()) << entry.path();
    }
    // The moved folders must be gone too, though the program made them under another name. An
    // empty one left behind would pass the scan above but not this check.
    for (int move = 1; move <= moves; ++move) EXPECT_FALSE(ExistsAtAll("P." + std::to_string(move))) << move;
    EXPECT_EQ(Members(drive.Host("ddrive/B0001.zip")), (Lines{"order1.que", "charge1.que"}));
    EXPECT_EQ(Members(drive.Host("ddrive/B0002.zip")), (Lines{"order1.que", "charge1.que"}));
    // B0003.zip is complete although its folder was moved: by then both members were protected,
    // and they are added from the folder the program still holds.
    for (const char* name : {"ddrive/B0003.zip", "ddrive/B0004.zip"})
        EXPECT_EQ(Members(drive.Host(name)), (Lines{"PCITEMP/charge1.que", "PCITEMP/order1.que"})) << name;
    const Lines lines = LogLines();
    for (const char* name : {"B0001.zip", "B0002.zip"})
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            std::string("ERROR Scratch Folder Moved During the Run, Archive Left for the Next Run: "
                                        "c:\\PCITEMP, c:\\ddrive\\") + name),
                  lines.end())
            << name << "\n" << ::testing::PrintToString(lines);
    // One error for each archive left. The move during B0003.zip cost nothing and is not counted.
    EXPECT_EQ(jobs.counters.errors.size(), 2u);
}

// What the run finds on the drive's root at its start: only a folder the
// program made (its own, holding its own mark) is emptied and removed,
// whatever its name.
TEST_F(HostileDriveTest, ScratchFoldersRenamedByAnotherUserAreRemovedAtTheNextStartAndLookAlikesAreNot) {
    const std::string mark = kov::kScratchFolderMark;
    // Builds what the program itself would leave behind: a folder with mode 0700 holding the mark
    // and an unpacked member. The cases below each differ from it in one respect.
    const auto scratchFolder = [&](const std::string& name) {
        drive.Write(name + "/" + mark, "");
        drive.Write(name + "/order1.que", kQueue);
        ::chmod(drive.Host(name).c_str(), 0700);
    };
    scratchFolder("P.1");
    scratchFolder("PCITEMP.old");
    drive.Write("P.2/order1.que", "no mark: not the program's");
    // The link's target holds a valid mark, so only the fact that P.3 is a link can keep the
    // outside files from being deleted.
    outside.Write(mark, "");
    outside.Write("order1.que", "outside the drive");
    Link("P.3", outside.Root());
    const bool root = ::geteuid() == 0 && Nobody();
    if (root) {
        scratchFolder("P.4");  // a folder of another user
        ASSERT_EQ(::chown(drive.Host("P.4").c_str(), Nobody()->pw_uid, Nobody()->pw_gid), 0);
        // The folder belongs to the right user here and only the mark does not. A mark that
        // another user put there must not get the folder's content deleted.
        scratchFolder("P.5");  // a mark of another user
        ASSERT_EQ(::chown(drive.Host("P.5/" + mark).c_str(), Nobody()->pw_uid, Nobody()->pw_gid), 0);
    }

    // The clean-up happens while the lock is being taken, so constructing it is the whole action
    // under test.
    const auto lock = std::make_unique<kov::RunLock>(platform);
    ASSERT_TRUE(lock->IsHeld());

    EXPECT_FALSE(ExistsAtAll("P.1"));
    EXPECT_FALSE(ExistsAtAll("PCITEMP.old"));
    EXPECT_TRUE(drive.Exists("P.2/order1.que"));
    EXPECT_TRUE(IsLink("P.3"));
    EXPECT_EQ(outside.Read("order1.que"), "outside the drive");
    // Without root, P.4 and P.5 were never made, so there is nothing more to check.
    if (!root) return;
    EXPECT_TRUE(drive.Exists("P.4/order1.que"));
    EXPECT_TRUE(drive.Exists("P.5/order1.que"));
}

// A work copy another user renames while it is written, with another file
// put at its name: the copy loses what it holds, the other file stays.
TEST_F(HostileDriveTest, AWorkCopyRenamedAwayLosesItsContentAndWhatTookItsNameStays) {
    drive.Write("bdrive/QU00000001.QUE", kQueue);
    auto original = platform.OpenRead("c:\\bdrive\\QU00000001.QUE").file;
    ASSERT_NE(original, nullptr);
    {
        // The inner block matters: the copy is given up by its destructor, without ever replacing
        // the original, and the checks after the block look at what that left.
        kov::WorkCopy copy(platform, *original, kov::SpaceReserve());
        ASSERT_TRUE(copy.IsOpen());
        copy.Writer().Write(kQueue.data(), kQueue.size());
        // The seek makes the writer put its buffered bytes in the file. Otherwise the moved file
        // might be empty merely because nothing had reached it yet, and the check for an empty
        // file would prove nothing.
        copy.Writer().Seek(static_cast<std::int64_t>(kQueue.size()));  // on the disk
        fs::rename(drive.Host("bdrive/~QU00000001.QUE"), drive.Host("bdrive/moved"));
        drive.Write("bdrive/~QU00000001.QUE", "theirs");
    }
    // The content is removed from the file that was written, wherever its name has gone. Deleting
    // by name alone would leave the card number in bdrive/moved and destroy the other user's file.
    EXPECT_EQ(drive.Read("bdrive/moved"), "");
    EXPECT_EQ(drive.Read("bdrive/~QU00000001.QUE"), "theirs");
}

TEST_F(HostileDriveTest, AJobFolderThatIsALinkIsReportedAndNotFollowed) {
    outside.Write("deposits/c0001.001", kDeposit);
    outside.Write("bdrive/QU00000001.QUE", kQueue);
    kovtest::MakeZip(outside.Host("bdrive/zback/BK00000001.zip"), {{"order1.que", kQueue}});
    const std::string zipBefore = outside.Read("bdrive/zback/BK00000001.zip");
    // Two kinds of link: pos/deposits is itself the job's folder, while bdrive is the folder of
    // one job and the parent of another's. The ZBack job must therefore notice a link higher up in
    // its path, and it reports it under c:\bdrive\zback.
    Link("pos/deposits", outside.Host("deposits"));
    Link("bdrive", outside.Host("bdrive"));

    dialog->ProcessDepositsJob();
    dialog->ProcessBDriveQueJob();
    dialog->ProcessZBackJob();

    EXPECT_EQ(outside.Read("deposits/c0001.001"), kDeposit);
    EXPECT_EQ(outside.Read("bdrive/QU00000001.QUE"), kQueue);
    EXPECT_EQ(outside.Read("bdrive/zback/BK00000001.zip"), zipBefore);
    EXPECT_EQ(LogLines(), (Lines{
                              "Deposits Batch File Processing Start: ",
                              "ERROR Folder Is a Link, Not Followed: c:\\pos\\deposits",
                              "Deposit Batch File Processing Complete: Files: 0",
                              "BDrive QUE File Processing Start: ",
                              "ERROR Folder Is a Link, Not Followed: c:\\bdrive",
                              "BDrive QUE Processing Complete: Files: 0",
                              "ZBack Processing Start: ",
                              "ERROR Folder Is a Link, Not Followed: c:\\bdrive\\zback",
                              "ZBack Processing Complete: Archives: 0 Files: 0",
                          }));
}

// On a case-sensitive file system BDrive and bdrive may stand side by side;
// neither is taken for c:\\bdrive, and the job says so as an error.
TEST_F(HostileDriveTest, AJobFolderWhoseNameTwoFoldersHaveIgnoringCaseIsAnErrorAndLeftAsItIs) {
    drive.Write("BDrive/QU00000001.QUE", kQueue);
    // This folder stays empty while BDrive holds a file. A job that silently picked bdrive would
    // report 0 files and no error, which is what the expected error line rules out.
    drive.MakeFolder("bdrive");
    drive.Write("pos/Deposits/c0001.001", kDeposit);
    drive.Write("pos/deposits/c0002.001", kDeposit);
    Jobs jobs(drive.Platform());

    kov::ProcessBDriveQueJob(jobs.Context());
    kov::ProcessZBackJob(jobs.Context());
    kov::ProcessDepositsJob(jobs.Context());

    EXPECT_EQ(drive.Read("BDrive/QU00000001.QUE"), kQueue);
    EXPECT_EQ(drive.Read("pos/Deposits/c0001.001"), kDeposit);
    EXPECT_EQ(drive.Read("pos/deposits/c0002.001"), kDeposit);
    EXPECT_EQ(LogLines(), (Lines{
                              "BDrive QUE File Processing Start: ",
                              "ERROR Folder Name Ambiguous: c:\\bdrive is both BDrive and bdrive",
                              "BDrive QUE Processing Complete: Files: 0",
                              "ZBack Processing Start: ",
                              "ERROR Folder Name Ambiguous: c:\\bdrive is both BDrive and bdrive",
                              "ZBack Processing Complete: Archives: 0 Files: 0",
                              "Deposits Batch File Processing Start: ",
                              "ERROR Folder Name Ambiguous: c:\\pos\\deposits is both Deposits and deposits",
                              "Deposit Batch File Processing Complete: Files: 0",
                          }));
    // Each job adds an error of its own, also the two that fail on the same c:\bdrive. Index 2 is
    // the deposits job because the jobs ran in that order.
    ASSERT_EQ(jobs.counters.errors.size(), 3u);
    EXPECT_EQ(jobs.counters.errors[2].where, "c:\\pos\\deposits");
    EXPECT_EQ(jobs.counters.errors[2].reason, "the name of more than one folder ignoring case: Deposits and deposits");
}

// The scan of the fixed drives goes down a tree far deeper than a path the
// system takes in one call, and says where it had to stop.
TEST_F(HostileDriveTest, TheScanOfTheFixedDrivesGoesDownATenThousandDeepTree) {
    // The same card number is placed at depth 1000, within reach of the scan, and at depth 10000,
    // beyond the longest path it can follow.
    const kovtest::DeepTree tree(drive.Root(), 10000,
                                 {{1000, {"notes.txt", "card 4111111111111111\r\n"}},
                                  {10000, {"notes.txt", "card 4111111111111111\r\n"}}});
    platform.SetDrives({{"C:\\", kov::DriveType::Fixed}});
    kov::VerifyReport report(platform, nullptr);

    kov::RunVerifyScan(platform, kov::ScanScope::FixedDrives, report, "");

    // Only the number at depth 1000 is found. The part below the limit is counted once, as one
    // unreadable folder, and not level by level.
    EXPECT_EQ(report.clearNumbers, 1);
    EXPECT_EQ(report.unreadable, 1);
    // The path starts with the two characters of c: and each level adds two more, so (limit - 2) /
    // 2 levels fit and the next one is the first too deep. With a limit of 100, 49 levels fit and
    // level 50 is named.
    const std::string tooDeep = kovtest::DeepTree::PathAt("c:", static_cast<int>((kov::LongestFolderPath() - 2) / 2) + 1);
    EXPECT_NE(platform.Output().find("NOT SCANNED " + tooDeep + ": a folder whose path is too long to follow"),
              std::string::npos);
}

TEST_F(HostileDriveTest, AQueueFileOrArchiveThatIsALinkIsReportedAndNotFollowed) {
    outside.Write("victim.que", kQueue);
    kovtest::MakeZip(outside.Host("victim.zip"), {{"order1.que", kQueue}});
    const std::string zipBefore = outside.Read("victim.zip");
    Link("bdrive/QU00000001.QUE", outside.Host("victim.que"));
    Link("ddrive/B0001.zip", outside.Host("victim.zip"));

    dialog->ProcessBDriveQueJob();
    dialog->ProcessDDriveJob();

    EXPECT_EQ(outside.Read("victim.que"), kQueue);
    EXPECT_EQ(outside.Read("victim.zip"), zipBefore);
    EXPECT_TRUE(IsLink("bdrive/QU00000001.QUE"));
    EXPECT_TRUE(IsLink("ddrive/B0001.zip"));
    // The links are counted as one file and one archive, since they were found in the folders, but
    // the archive's file count stays 0 because nothing in it was touched.
    EXPECT_EQ(LogLines(), (Lines{
                              "BDrive QUE File Processing Start: ",
                              "ERROR File Is a Link, Not Followed: QU00000001.QUE in c:\\bdrive\\QU00000001.QUE",
                              "BDrive QUE Processing Complete: Files: 1",
                              "DDrive Processing Start: ",
                              "Processing Archive c:\\ddrive\\B0001.zip",
                              "ERROR File Is a Link, Not Followed: B0001.zip in c:\\ddrive\\B0001.zip",
                              "DDrive Processing Complete Archives: 1 Files 0 ",
                          }));
}

// Whether the scratch folder is made by the job or left from before, with
// whatever mode, it is private by the time anything is unpacked there.
TEST_F(HostileDriveTest, WhatTheArchiveJobUnpacksAndRewritesIsReadableByNobodyElse) {
    ::chmod(drive.Root().c_str(), 0755);  // only the program's own modes may keep others out
    for (const mode_t scratchBefore : {mode_t{0}, mode_t{0755}, mode_t{0777}}) {  // 0: no scratch folder
        SCOPED_TRACE(scratchBefore);
        fs::remove_all(drive.Host("PCITEMP"));
        if (scratchBefore) {
            drive.MakeFolder("PCITEMP");
            ::chmod(drive.Host("PCITEMP").c_str(), scratchBefore);
        }
        kovtest::MakeZip(drive.Host("ddrive/B0001.zip"), {{"order1.que", kQueue}});
        ::chmod(drive.Host("ddrive").c_str(), 0755);
        HookPlatform hooks(drive.Platform());
        std::map<std::string, mode_t> modes;
        std::map<std::string, std::optional<bool>> nobodyReads;
        // The modes must be read while the job is running, as the unpacked member does not outlive
        // it. The count() test keeps the first open only, before the job has rewritten the member.
        hooks.beforeOpenRead = [&](const std::string& path) {
            if (!kov::EqualsIgnoreCase(path, "c:\\PCITEMP\\order1.que") || modes.count("unpacked member")) return;
            modes["scratch folder"] = ModeOf(drive.Host("PCITEMP"));
            modes["unpacked member"] = ModeOf(drive.Host("PCITEMP/order1.que"));
            nobodyReads["unpacked member"] = NobodyCanRead(drive.Host("PCITEMP/order1.que"));
        };
        // The archive's work copy is complete at this moment and still under its own name. Other
        // files may be replaced during the job as well, so only the archive's replace is measured.
        hooks.beforeReplace = [&](kov::File& work, kov::File& original) {
            if (original.Path() != "c:\\ddrive\\B0001.zip") return;
            modes["archive work copy"] = ModeOf(drive.HostOf(work.Path()));
            nobodyReads["archive work copy"] = NobodyCanRead(drive.HostOf(work.Path()));
        };
        Jobs jobs(hooks);
        EXPECT_EQ(kov::ProcessDDriveJob(jobs.Context()), 1);

        // Comparing the whole map also proves that both hooks ran: a missing entry fails just as a
        // wrong mode does.
        EXPECT_EQ(modes, (std::map<std::string, mode_t>{
                             {"archive work copy", 0600}, {"scratch folder", 0700}, {"unpacked member", 0600}}));
        // An empty answer means the test could not switch user on this machine. It is passed over,
        // and the modes compared above still stand.
        for (const auto& [what, reads] : nobodyReads)
            if (reads) {
                EXPECT_FALSE(*reads) << what;
            }
        EXPECT_EQ(Members(drive.Host("ddrive/B0001.zip")), Lines{"PCITEMP/order1.que"});
    }
}

TEST_F(HostileDriveTest, AScratchFolderOfAnotherUserIsRefused) {
    if (::geteuid() != 0 || !Nobody()) GTEST_SKIP() << "giving a folder to another user needs root";
    kovtest::MakeZip(drive.Host("ddrive/B0001.zip"), {{"order1.que", kQueue}});
    // The folder has the right name and is no link, so its owner is the one thing that is wrong
    // with it.
    drive.Write("PCITEMP/theirs.txt", "theirs");
    ASSERT_EQ(::chown(drive.Host("PCITEMP").c_str(), Nobody()->pw_uid, Nobody()->pw_gid), 0);

    EXPECT_EQ(dialog->ProcessDDriveJob(), 0);
    // Taking the lock empties a leftover scratch folder, so this checks that the start-up clean-up
    // refuses the folder as the job did.
    kov::RunLock nextStart(platform);

    EXPECT_EQ(drive.Read("PCITEMP/theirs.txt"), "theirs");
    EXPECT_FALSE(drive.Exists("PCITEMP/order1.que"));
    EXPECT_EQ(Members(drive.Host("ddrive/B0001.zip")), Lines{"order1.que"});
    EXPECT_EQ(LogLines(), (Lines{"DDrive Processing Start: ", "Processing Archive c:\\ddrive\\B0001.zip",
                                 "ERROR Scratch Folder Belongs to Another User: c:\\PCITEMP"}));
}

TEST_F(HostileDriveTest, RewrittenFilesAndArchivesKeepTheirOwnerGroupAndMode) {
    if (::geteuid() != 0 || !Nobody()) GTEST_SKIP() << "giving files to another user needs root";
    struct Owned {
        std::string file;
        mode_t mode;
    };
    // Three different modes, so a rewrite that gave its new file one fixed mode could match at
    // most one of them.
    const Owned files[] = {{"bdrive/QU00000001.QUE", 0640}, {"ddrive/B0001.zip", 0600}, {"pos/deposits/c0001.001", 0604}};
    drive.Write("bdrive/QU00000001.QUE", kQueue);
    kovtest::MakeZip(drive.Host("ddrive/B0001.zip"), {{"order1.que", kQueue}});
    drive.Write("pos/deposits/c0001.001", kDeposit);
    for (const Owned& f : files) {
        ASSERT_EQ(::chown(drive.Host(f.file).c_str(), Nobody()->pw_uid, Nobody()->pw_gid), 0);
        ASSERT_EQ(::chmod(drive.Host(f.file).c_str(), f.mode), 0);
    }

    dialog->ProcessBDriveQueJob();
    dialog->ProcessDDriveJob();
    dialog->ProcessDepositsJob();

    // The files must really have been rewritten, as owner and mode would trivially be kept on
    // files that no job touched.
    EXPECT_NE(drive.Read("bdrive/QU00000001.QUE"), kQueue);
    EXPECT_EQ(Members(drive.Host("ddrive/B0001.zip")), Lines{"PCITEMP/order1.que"});
    EXPECT_NE(drive.Read("pos/deposits/c0001.001"), kDeposit);
    for (const Owned& f : files) {
        struct stat st {};
        ASSERT_EQ(::stat(drive.Host(f.file).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, Nobody()->pw_uid) << f.file;
        EXPECT_EQ(st.st_gid, Nobody()->pw_gid) << f.file;
        EXPECT_EQ(st.st_mode & 07777, f.mode) << f.file;
    }
}

TEST_F(HostileDriveTest, WhatAnAbruptlyEndedRunLeftIsRemovedAtTheNextStart) {
    // Names the program itself uses: ~ before a file name that one of its jobs handles in that
    // folder, a member in the scratch folder, and temporary names with 16 hexadecimal digits.
    const Lines leftovers = {"bdrive/~QU00000001.QUE", "bdrive/zback/~BK00000001.zip", "bdrive/zback/~RP00000001.zip",
                             "ddrive/~B0001.zip",      "ddrive/~rept-mo.zip",          "ddrive/~Chg1231.zip",
                             "pos/deposits/~c0001.001", "rundir/~order.QUE",           "Report/~order1.que",
                             "PCITEMP/order1.que",     "bdrive/~KOV_PCI_0123456789ABCDEF.TMP",
                             "ddrive/~KOV_PCI_FEDCBA9876543210.TMP"};
    // Near misses that must stay: they begin with ~ in the same folders, but the rest is not a
    // name the jobs handle there. The last has the temporary prefix and ending without the 16
    // digits.
    const Lines others = {"bdrive/~notes.txt", "ddrive/~plan.doc", "pos/deposits/~readme", "bdrive/~KOV_PCI_notes.TMP"};
    for (const std::string& file : leftovers) drive.Write(file, kQueue);
    for (const std::string& file : others) drive.Write(file, "not the program's");
    ::chmod(drive.Host("PCITEMP").c_str(), 0700);
    outside.Write("victim", "a file of the machine");
    // A leftover's name may also be taken by a link. The link is removed and the file it points to
    // is not opened or changed.
    Link("bdrive/~QU00000002.QUE", outside.Host("victim"));

    const auto lock = std::make_unique<kov::RunLock>(platform);
    ASSERT_TRUE(lock->IsHeld());

    for (const std::string& file : leftovers) EXPECT_FALSE(drive.Exists(file)) << file;
    for (const std::string& file : others) EXPECT_TRUE(drive.Exists(file)) << file;
    EXPECT_FALSE(ExistsAtAll("bdrive/~QU00000002.QUE"));
    EXPECT_EQ(outside.Read("victim"), "a file of the machine");
}

TEST_F(HostileDriveTest, TheAutomaticRunStartsByRemovingLeftovers) {
    // Written after SetUp has done its own run, so only the -AUTORUN below can be what removes
    // them.
    drive.Write("ddrive/~B0001.zip", kQueue);
    drive.Write("bdrive/~QU00000001.QUE", kQueue);
    EXPECT_EQ(Run({"-AUTORUN"}), ui::IDOK);
    EXPECT_FALSE(drive.Exists("ddrive/~B0001.zip"));
    EXPECT_FALSE(drive.Exists("bdrive/~QU00000001.QUE"));
}

// Another program's writes to a file while it is rewritten: each must be
// seen, the file left as it is and reported, and nothing it wrote lost, also
// where the file system gives no read lease.
TEST_F(HostileDriveTest, AFileChangedByAnotherProgramDuringItsRewriteIsLeftAsItIs) {
    // Three ways a file can change under a rewrite: its content grows, a writer holds it open with
    // the change still to come, or its name passes to a different file.
    enum class Meanwhile { AppendsAndCloses, KeepsItOpenForWriting, PutsAnotherFileInItsPlace };
    using Leases = kov::PosixPlatform::ReadLeases;
    for (const auto& [leases, meanwhile] :
         {std::pair{Leases::Taken, Meanwhile::AppendsAndCloses}, {Leases::Taken, Meanwhile::KeepsItOpenForWriting},
          {Leases::Taken, Meanwhile::PutsAnotherFileInItsPlace}, {Leases::NotTaken, Meanwhile::AppendsAndCloses},
          {Leases::NotTaken, Meanwhile::KeepsItOpenForWriting}, {Leases::NotTaken, Meanwhile::PutsAnotherFileInItsPlace}}) {
        SCOPED_TRACE(static_cast<int>(meanwhile));
        SCOPED_TRACE(leases == Leases::Taken ? "with leases" : "without leases");
        fs::remove(drive.Host("pos/KOV_PCI.LOG"));
        drive.Write("bdrive/QU00000001.QUE", kQueue);
        const std::string host = drive.Host("bdrive/QU00000001.QUE");
        std::unique_ptr<Writer> writer;
        kov::PosixPlatform onDrive(DriveC(), leases);
        HookPlatform hooks(onDrive);
        hooks.beforeReplace = [&](kov::File&, kov::File& original) {
            // Acts only on the queue file, so that a replace of some other file would not set off
            // the change.
            if (original.Path() != "c:\\bdrive\\QU00000001.QUE") return;
            switch (meanwhile) {
            case Meanwhile::AppendsAndCloses:
                EXPECT_TRUE(Writer(host).WriteAndEnd());
                break;
            case Meanwhile::KeepsItOpenForWriting:
                // Held in a variable outside the hook, so the file is still open for writing while
                // the real Replace runs. In the first case the temporary Writer has already closed
                // it.
                writer = std::make_unique<Writer>(host);  // writes only after the replace
                break;
            case Meanwhile::PutsAnotherFileInItsPlace:
                outside.Write("new.que", kQueue + kOtherQueue);
                // The new file is first copied onto the drive because a rename works only within
                // one file system. The rename then swaps it in as a single step, so the path names
                // a different file from the one the job has open.
                fs::copy_file(outside.Host("new.que"), host + ".new");
                fs::rename(host + ".new", host);
                break;
            }
        };
        Jobs jobs(hooks);
        kov::ProcessBDriveQueJob(jobs.Context());
        // The record is written only after the job is over. It lands under the file's name only if
        // the job did not replace the file.
        if (writer) {
            EXPECT_TRUE(writer->WriteAndEnd());
        }

        // The three cases end with the same bytes: the old record and the added one, both in the
        // clear because the file was left for the next run.
        EXPECT_TRUE(kovtest::SameBytes(drive.Read("bdrive/QU00000001.QUE"), kQueue + kOtherQueue));
        EXPECT_FALSE(drive.Exists("bdrive/~QU00000001.QUE"));
        Lines expected{"BDrive QUE File Processing Start: ", "Processing File QU00000001.QUE ",
                       "ERROR File Changed by Another Program, Left for the Next Run: QU00000001.QUE in "
                       "c:\\bdrive\\QU00000001.QUE",
                       "ERROR Encryption Failed on File: QU00000001.QUE in c:\\bdrive\\QU00000001.QUE",
                       "BDrive QUE Processing Complete: Files: 1"};
        // Inserted before the last element, so the line about how writers are found comes after
        // the errors for the file and before the closing count.
        if (leases == Leases::NotTaken)
            expected.insert(expected.end() - 1, WriterSearchLine("c:\\bdrive"));
        EXPECT_EQ(LogLines(), expected);
    }
}

// Another program that writes to a queue file just as its rewrite takes its
// place, after the last check and before the rename, writes to the file
// being replaced. What it wrote by then is kept, still in the clear, and the
// next run protects it; what it may write to the old file later cannot be
// kept. Either way the run says so and ends with a file error.
TEST_F(HostileDriveTest, RecordsWrittenJustAsAFileIsReplacedAreKeptOrTold) {
    struct Case {
        const char* name;
        bool writesBeforeTheRenameEnds;
        const char* line;
        std::string content;  // after the run, with the first record protected
    };
    const Case cases[] = {
        {"appends a record and closes", true,
         "ERROR Records Written While the File Was Replaced, Kept Unprotected for the Next Run: QU00000001.QUE in "
         "c:\\bdrive\\QU00000001.QUE",
         kQueue + kOtherQueue},
        {"opens it and appends only after the run", false,
         "ERROR File Opened for Writing While It Was Replaced, Records Written Since May Be Lost: QU00000001.QUE in "
         "c:\\bdrive\\QU00000001.QUE",
         kQueue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(drive.Host("pos/KOV_PCI.LOG"));
        drive.Write("bdrive/QU00000001.QUE", kQueue);
        const std::string host = drive.Host("bdrive/QU00000001.QUE");
        std::unique_ptr<Writer> writer;
        drive.Platform().SetBeforeReplaceRename([&](const std::string&) {
            // The hook may be called for other renames too. The first call creates the writer, and
            // later calls find it there and do nothing.
            if (writer) return;
            writer = std::make_unique<Writer>(host);
            if (c.writesBeforeTheRenameEnds) {
                EXPECT_TRUE(writer->WriteAndEnd());
            }
        });
        // A new dialog for each case, so that the errors and the outcome of the previous case do
        // not carry over into RunOutcome().
        dialog = std::make_unique<CCardCleanDlg>(platform, drive.Settings());
        dialog->m_pCmdInfo = &cmdInfo;
        Run({"-AUTORUN"});
        drive.Platform().SetBeforeReplaceRename(nullptr);
        ASSERT_TRUE(writer) << "the run never came to the rename";
        if (!c.writesBeforeTheRenameEnds) {
            EXPECT_TRUE(writer->WriteAndEnd());
        }

        const std::string kept = drive.Read("bdrive/QU00000001.QUE");
        // In the first case two records remain. In the second only one does: the late record went
        // to the old file, which no longer has this name. The check stops the test before the
        // substr calls below, which need at least kQueue.size() bytes.
        ASSERT_EQ(kept.size(), c.content.size());
        EXPECT_TRUE(kovtest::FindCardNumbers(kept.substr(0, kQueue.size())).empty());
        // Compares what follows the first record. In the second case both sides are empty, as
        // substr at exactly the string's length gives an empty string.
        EXPECT_TRUE(kovtest::SameBytes(kept.substr(kQueue.size()), c.content.substr(kQueue.size())));
        const Lines lines = LogLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
        EXPECT_EQ(dialog->RunOutcome().status, kov::ExitStatus::FileError);

        // A later run with nobody interfering must finish the work: in the first case the record
        // kept in the clear is now protected, and no error is left over.
        Jobs next(drive.Platform());
        kov::ProcessBDriveQueJob(next.Context());
        EXPECT_TRUE(next.counters.errors.empty());
        EXPECT_TRUE(kovtest::FindCardNumbers(drive.Read("bdrive/QU00000001.QUE")).empty());
    }
}

// Without a lease, a writer that opened the file in that instant is found
// among the open files after the rename.
TEST_F(HostileDriveTest, WithoutLeasesAWriterThatOpensAFileJustAsItIsReplacedIsTold) {
    drive.Write("bdrive/QU00000001.QUE", kQueue);
    const std::string host = drive.Host("bdrive/QU00000001.QUE");
    kov::PosixPlatform withoutLeases(DriveC(), kov::PosixPlatform::ReadLeases::NotTaken);
    std::unique_ptr<Writer> writer;
    withoutLeases.SetBeforeReplaceRename([&](const std::string&) {
        if (!writer) writer = std::make_unique<Writer>(host);
    });
    Jobs jobs(withoutLeases);
    kov::ProcessBDriveQueJob(jobs.Context());
    ASSERT_TRUE(writer) << "the run never came to the rename";
    // This record goes to the replaced file and is lost to the new one, so the test checks that
    // the run gave the warning and not that the record was kept.
    EXPECT_TRUE(writer->WriteAndEnd());

    const Lines lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "ERROR File Opened for Writing While It Was Replaced, Records Written Since May Be Lost: "
                        "QU00000001.QUE in c:\\bdrive\\QU00000001.QUE"),
              lines.end());
    EXPECT_EQ(jobs.counters.fileErrors, 1);
}

TEST_F(HostileDriveTest, AnArchiveChangedByAnotherProgramDuringItsUpdateIsLeftAsItIs) {
    kovtest::MakeZip(drive.Host("ddrive/B0001.zip"), {{"order1.que", kQueue}});
    const std::string host = drive.Host("ddrive/B0001.zip");
    HookPlatform hooks(drive.Platform());
    std::string changed;
    hooks.beforeReplace = [&](kov::File&, kov::File& original) {
        if (original.Path() != "c:\\ddrive\\B0001.zip") return;
        // Built under another name and renamed over the archive, so the path changes to a complete
        // new file in one step. It holds one more member, which an update based on the old content
        // would drop.
        kovtest::MakeZip(host + ".new", {{"order1.que", kQueue}, {"order2.que", kOtherQueue}});
        fs::rename(host + ".new", host);
        changed = drive.Read("ddrive/B0001.zip");
    };
    Jobs jobs(hooks);
    kov::ProcessDDriveJob(jobs.Context());

    // The archive must match, byte for byte, what the other program put there, so neither the
    // protected member nor anything else was added to it.
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("ddrive/B0001.zip"), changed));
    EXPECT_FALSE(drive.Exists("ddrive/~B0001.zip"));
    EXPECT_EQ(LogLines(), (Lines{"DDrive Processing Start: ", "Processing Archive c:\\ddrive\\B0001.zip",
                                 "Processing File order1.que",
                                 "ERROR File Changed by Another Program, Left for the Next Run: B0001.zip in "
                                 "c:\\ddrive\\B0001.zip",
                                 "ERROR Zip Failed on File: order1.que to c:\\ddrive",
                                 "DDrive Processing Complete Archives: 1 Files 1 "}));
}

// What another program appends to an archive just as its rewrite takes its
// place is kept after the archive's end, where unzip and Python's zipfile
// pass over it, and the run says so.
TEST_F(HostileDriveTest, WhatIsAppendedToAnArchiveJustAsItIsReplacedIsKeptAfterItsEnd) {
    kovtest::MakeZip(drive.Host("ddrive/B0001.zip"), {{"order1.que", kQueue}});
    const std::string host = drive.Host("ddrive/B0001.zip");
    drive.Platform().SetBeforeReplaceRename([&](const std::string& path) {
        // The member unpacked to the scratch folder is rewritten too and may pass through this
        // hook, so the path is checked and the bytes go to the archive alone.
        if (path == "c:\\ddrive\\B0001.zip") {
            EXPECT_TRUE(Writer(host).WriteAndEnd());
        }
    });
    Jobs jobs(drive.Platform());
    kov::ProcessDDriveJob(jobs.Context());
    // The hook refers to a local variable of this test and would append again during the second
    // job below, so it is taken off as soon as the first job ends.
    drive.Platform().SetBeforeReplaceRename(nullptr);

    const std::string archive = drive.Read("ddrive/B0001.zip");
    ASSERT_GT(archive.size(), kOtherQueue.size());
    // The added record stands at the very end of the file, unchanged and therefore still in the
    // clear, while the member inside the archive is protected.
    EXPECT_TRUE(kovtest::SameBytes(archive.substr(archive.size() - kOtherQueue.size()), kOtherQueue));
    const kovtest::ZipContent content = kovtest::ReadZip(host);
    ASSERT_TRUE(content.ok) << content.error;
    ASSERT_EQ(content.members.size(), 1u);
    EXPECT_TRUE(kovtest::FindCardNumbers(content.members[0].content).empty());
    EXPECT_EQ(kovtest::RunProgram("/usr/bin/env", {"unzip", "-tq", host}).exitStatus, 0);
    const Lines lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "ERROR Archive Written While It Was Replaced, Added Bytes Kept After Its End: B0001.zip in "
                        "c:\\ddrive\\B0001.zip"),
              lines.end());
    EXPECT_EQ(jobs.counters.fileErrors, 1);

    // libzip will not open an archive with bytes after its end: later runs
    // leave it as it is, and say so.
    fs::remove(drive.Host("pos/KOV_PCI.LOG"));
    Jobs next(drive.Platform());
    kov::ProcessDDriveJob(next.Context());
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("ddrive/B0001.zip"), archive));
    // The log was removed before this run, so index 2 is its third line, after the job's start
    // line and the line that names the archive.
    EXPECT_EQ(LogLines()[2], "ERROR Processing Archive c:\\ddrive\\B0001.zip");
}

TEST_F(HostileDriveTest, AFileAnotherProgramHoldsOpenForWritingIsNotRewritten) {
    drive.Write("bdrive/QU00000001.QUE", kQueue);
    Writer writer(drive.Host("bdrive/QU00000001.QUE"));
    // Here the writer is there before the rewrite begins, so the file is refused at the start. The
    // result is 1, where a successful rewrite returns 0.
    EXPECT_EQ(dialog->ProtectQueueFile("c:\\bdrive\\QU00000001.QUE"), 1);
    EXPECT_TRUE(writer.WriteAndEnd());
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("bdrive/QU00000001.QUE"), kQueue + kOtherQueue));
    EXPECT_FALSE(drive.Exists("bdrive/~QU00000001.QUE"));
}

// Where the file system gives no read lease, another program holding a file
// open for writing is found among the files every program has open; the log
// says once for the file system how writers are found there.
TEST_F(HostileDriveTest, WithoutLeasesAFileAnotherProgramHoldsOpenForWritingIsLeftAsItIs) {
    // One file is held open by the writer, one is free in the same folder, and one is free in
    // another folder. The free ones must still be protected, and the second folder must not bring
    // a second line about leases.
    drive.Write("bdrive/QU00000001.QUE", kQueue);
    drive.Write("bdrive/QU00000002.QUE", kQueue);
    drive.Write("rundir/order.QUE", kQueue);
    kov::PosixPlatform withoutLeases(DriveC(), kov::PosixPlatform::ReadLeases::NotTaken);
    Writer writer(drive.Host("bdrive/QU00000001.QUE"));
    Jobs jobs(withoutLeases);
    kov::ProcessBDriveQueJob(jobs.Context());
    kov::ProcessRunDirJob(jobs.Context());
    EXPECT_TRUE(writer.WriteAndEnd());

    EXPECT_TRUE(kovtest::SameBytes(drive.Read("bdrive/QU00000001.QUE"), kQueue + kOtherQueue));
    EXPECT_NE(drive.Read("bdrive/QU00000002.QUE"), kQueue);
    EXPECT_NE(drive.Read("rundir/order.QUE"), kQueue);
    EXPECT_EQ(LogLines(),
              (Lines{"BDrive QUE File Processing Start: ", "Processing File QU00000001.QUE ",
                     "ERROR File Not Opened, open for writing in another program: QU00000001.QUE in "
                     "c:\\bdrive\\QU00000001.QUE",
                     "ERROR Encryption Failed on File: QU00000001.QUE in c:\\bdrive\\QU00000001.QUE",
                     WriterSearchLine("c:\\bdrive"),
                     "Processing File QU00000002.QUE ", "BDrive QUE Processing Complete: Files: 2",
                     "RunDir File Processing Start: ", "Processing File order.QUE ",
                     "RunDir Processing Complete: Files: 1"}));
    // Where some processes are hidden, the line about leases is an error and is also entered once
    // among the skipped items. Where all are seen it is only a note and nothing is entered.
    EXPECT_EQ(jobs.counters.skipped.size(), EveryProcessSeen() ? 0u : 1u);
}

TEST_F(HostileDriveTest, AButtonPressedWhileAnotherRunHoldsTheDriveDoesNothing) {
    OpenInteractive();
    drive.Write("bdrive/QU00000001.QUE", kQueue);
    // The lock file is made first so that the other run has something to lock. It stays on the
    // drive after the lock is given up.
    drive.Write("KOV_PCI.LCK", "");
    {
        kovtest::FileLock otherRun(drive.Host("KOV_PCI.LCK"));
        // Removed once the lock is held and the dialog is open, so that the log afterwards holds
        // only what the button press wrote.
        fs::remove(drive.Host("pos/KOV_PCI.LOG"));
        dialog->OnCommand(res::IDC_PROCESS_QUES);
        EXPECT_TRUE(kovtest::SameBytes(drive.Read("bdrive/QU00000001.QUE"), kQueue));
        EXPECT_EQ(LogLines(), Lines{"ERROR Another Run Is in Progress, This Run Did Nothing: c:\\KOV_PCI.LCK"});
    }
    // The other run's lock ended with the block, though its file is still there. That the button
    // now works shows that the held lock counts, not the file's existence.
    dialog->OnCommand(res::IDC_PROCESS_QUES);
    EXPECT_NE(drive.Read("bdrive/QU00000001.QUE"), kQueue);
}

}  // namespace
