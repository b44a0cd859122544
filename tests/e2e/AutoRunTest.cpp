/*
 * Runs the whole program with -AUTORUN over a temporary drive and checks its exit status, its log
 * and what became of the files. Typically a test fills the drive, takes a snapshot, runs, and
 * compares the result with forms that Expectation works out from the originals. Expectation
 * carries the key rotation from one queue file to the next, so its Queue calls must follow the
 * order in which the run takes the files. Archives the run has changed are judged member by member
 * in ExpectArchive.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>

#include "tests/support/QueueRecords.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/RunSummaryLine.h"
#include "tests/support/TempDrive.h"
#include "tests/support/ZipTool.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Snapshot = std::map<std::string, std::string>;

// What the processors must make of a file, worked out here from the
// original, with the keys taken in rotation over the whole run.
class Expectation {
public:
    // Moves the rotation on, so one Expectation serves one run, and a queue file is passed once.
    std::string Queue(const std::string& original) { return queue_.Protect(original); }

    static std::string List(const std::string& original) {
        std::string out;
        for (std::string line : SplitLines(original)) {
            // Only a line of more than 65 characters that starts with a digit is masked; one of
            // exactly 65 is left alone. Characters 53 to 59, counted from 0, become seven x, so
            // the length stays the same. The cast is needed because isdigit is undefined for a
            // negative char.
            if (line.size() > 65 && std::isdigit(static_cast<unsigned char>(line[0]))) line.replace(53, 7, "xxxxxxx");
            out += line + "\r\n";
        }
        return out;
    }

    // Blank lines go first, then whatever stands between the second line and the last: lines A, B,
    // C, D, E come out as A, B, E. With three lines or fewer left there is nothing more to drop.
    // Each kept line ends in CR LF, even where the original's last line had no line end.
    static std::string Batch(const std::string& original) {
        Lines kept;
        for (const std::string& line : SplitLines(original))
            if (line.find_first_not_of(" \t\r\n\v\f") != std::string::npos) kept.push_back(line);
        if (kept.size() > 3) kept.erase(kept.begin() + 2, kept.end() - 1);
        std::string out;
        for (const std::string& line : kept) out += line + "\r\n";
        return out;
    }

    int CardRecords() const { return queue_.cardRecords; }

private:
    // Splits at LF and takes off a CR right before it. A last line without LF is kept whole, CR
    // included, and an LF at the very end adds no empty line: a CR LF b gives a and b, while a CR
    // LF gives a alone.
    static Lines SplitLines(const std::string& text) {
        Lines lines;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!line.empty() && line.back() == '\r' && end != std::string::npos) line.pop_back();
            lines.push_back(line);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }

    // Keeps the place in the rotation and the count of card records from one call to the next.
    kovtest::QueueModel queue_;
};

class AutoRunTest : public kovtest::ProgramFixture {
protected:

    void BuildSampleDrive(const std::vector<std::string>& options = {}) {
        std::vector<std::string> args{KOV_SAMPLE_DRIVE_BUILDER};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(drive.Root());
        const auto built = kovtest::RunProgram("/usr/bin/env", args);
        ASSERT_EQ(built.exitStatus, 0) << built.err;
    }

    // A run with no display at all: the mode must never need one.
    kovtest::ProgramResult AutoRun() { return Run({"-AUTORUN"}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}); }

    // Every file of the drive but the activity log and the run lock, by path
    // relative to it.
    Snapshot Files() const {
        Snapshot files;
        for (const auto& entry : fs::recursive_directory_iterator(drive.Root())) {
            if (!entry.is_regular_file()) continue;
            const std::string relative = fs::relative(entry.path(), drive.Root()).string();
            // The log grows with each run; leaving it out lets two snapshots be compared as a
            // whole.
            if (relative != "pos/KOV_PCI.LOG" && relative != "KOV_PCI.LCK") files[relative] = drive.Read(relative);
        }
        return files;
    }

    // The log's lines after their time stamps, each stamp checked.
    Lines LogLines() const {
        Lines lines;
        const std::string log = drive.Read("pos/KOV_PCI.LOG");
        // Eight digits, a blank, a time of eight characters and a blank make 18, so the entry's
        // own text starts at character 18.
        const std::regex stamp("\\d{8} \\d\\d:\\d\\d:\\d\\d ");
        std::size_t start = 0;
        while (start < log.size()) {
            const std::size_t end = log.find("\r\n", start);
            EXPECT_NE(end, std::string::npos) << "a log entry without its line end";
            const std::string line = log.substr(start, end - start);
            EXPECT_TRUE(std::regex_match(line.substr(0, 18), stamp)) << line;
            lines.push_back(line.substr(18));
            start = end + 2;
        }
        return lines;
    }

    // Checks an archive after the run: read soundly by unzip and zipfile,
    // the members not taken as they were and in their order, then each taken
    // member under PCITEMP/, its content judged against the original.
    void ExpectArchive(const std::string& relative, const kovtest::ZipContent& before, const Lines& taken,
                       const std::function<void(const std::string&, const std::string&)>& judge) {
        SCOPED_TRACE(relative);
        EXPECT_EQ(kovtest::UnzipTestFailure(drive.Host(relative)), "");
        const auto after = kovtest::ReadZip(drive.Host(relative));
        ASSERT_TRUE(after.ok) << after.error;
        Lines names;
        std::vector<const kovtest::ZipMember*> untouched;
        for (const auto& member : before.members) {
            // Names match by exact spelling, so the caller must write them as the archive does,
            // such as ORDER1.QUE.
            if (std::find(taken.begin(), taken.end(), member.name) != taken.end()) continue;
            names.push_back(member.name);
            untouched.push_back(&member);
        }
        for (const std::string& name : taken) names.push_back("PCITEMP/" + name);
        // A mismatch ends the check here, because the loops below find members by position: the
        // untouched ones first, then the taken ones. With one untouched and three taken, the
        // second taken member is at index 2.
        ASSERT_EQ(MemberNames(after), names);
        for (std::size_t i = 0; i < untouched.size(); ++i)
            EXPECT_TRUE(after.members[i].content == untouched[i]->content) << names[i];
        for (std::size_t i = 0; i < taken.size(); ++i) {
            SCOPED_TRACE(taken[i]);
            // Finds the first member of that name, so a name in taken must be in the archive, and
            // there just once.
            const auto original = std::find_if(before.members.begin(), before.members.end(),
                                               [&](const kovtest::ZipMember& m) { return m.name == taken[i]; });
            // The judge is called in the order of taken, which matters when it draws on the key
            // rotation.
            judge(original->content, after.members[untouched.size() + i].content);
        }
    }

};

// The log of a run over the sample drive without faults, up to the end block. The texts are
// compared exactly, with the blanks at their ends and the mix of c: and C:. The jobs' own counts
// give the totals the end block must show: archives 2 + 4 + 1 = 7, and files 2 + 6 + 7 + 2 + 2 + 1
// + 3 = 23.
const Lines kFullDriveLog = {
    "[AutoRun Processing Start by user] ",
    "BDrive QUE File Processing Start: ",
    "Processing File QU00000001.QUE ",
    "Processing File QU00000002.QUE ",
    "BDrive QUE Processing Complete: Files: 2",
    "ZBack Processing Start: ",
    "Processing Archive c:\\bdrive\\zback\\BK1215.zip ",
    "Processing File charge1.que",
    "Processing File charge1u.que",
    "Processing File order1.que",
    "Processing Archive c:\\bdrive\\zback\\RP1215.zip",
    "Processing File cqedit.lst",
    "Processing File Deposit.lst",
    "Processing File svcrdit.lst",
    "ZBack Processing Complete: Archives: 2 Files: 6",
    "DDrive Processing Start: ",
    "Processing Archive c:\\ddrive\\B0001.zip",
    "Processing File charge1.que",
    "Processing File charge1u.que",
    "Processing File order1.que",
    "Processing Archive c:\\ddrive\\B0002.zip",
    "Processing File ORDER1.QUE",
    "Processing Archive C:\\ddrive\\rept-mo.zip",
    "Processing File cqedit.lst",
    "Processing File Deposit.lst",
    "Processing Archive C:\\ddrive\\rept-sa.zip",
    "Processing File svcrdit.lst",
    "DDrive Processing Complete Archives: 4 Files 7 ",
    "DDrive Chg Archive Processing Start: ",
    "Processing Archive c:\\ddrive\\Chg1231.zip ",
    "Processing File Chg1230.que ",
    "Processing File Chg1231.que ",
    "DDrive Chg Archive Processing Complete: Archives: 1 Files: 2",
    "Deposits Batch File Processing Start: ",
    "Processing File C091030.001",
    "Processing File c091031.002",
    "Deposit Batch File Processing Complete: Files: 2",
    "RunDir File Processing Start: ",
    "Processing File order.QUE ",
    "RunDir Processing Complete: Files: 1",
    "Report File Processing Start: ",
    "Processing File order.que",
    "Processing File order1.que",
    "Processing File orders.que",
    "Report File Processing Complete: Files: 3",
};

// Checks that exactly five lines stand from index from to the end of the log: the end line, a
// separator, the totals, a separator and the same totals. After the 45 lines of the full drive the
// log must therefore have 50. The log must hold a single run, since a second one would change its
// size.
void ExpectEndAndTotals(const Lines& lines, std::size_t from, int archives, int files) {
    const std::string totals =
        "ToTal Archives Processed " + std::to_string(archives) + "\tTotal Files Processed " + std::to_string(files);
    const std::string separator(64, '=');
    ASSERT_EQ(lines.size(), from + 5);
    // Just the seconds may vary, so a run of a minute or more does not match.
    const std::regex endLine("\\[AutoRun Processing End\\] Processing Time: 0 00:00:\\d\\d ");
    EXPECT_TRUE(std::regex_match(lines[from], endLine)) << lines[from];
    EXPECT_EQ(Lines(lines.begin() + static_cast<long>(from) + 1, lines.end()),
              (Lines{separator, totals, separator, totals}));
}

// The sample drive is built, and what the program wrote is checked, with
// Python and Info-ZIP, which cannot be started from inside Wine: for the
// Windows build the same run is compared with the Linux build's from the
// Linux side (WineSameAsLinux).
#ifndef _WIN32
TEST_F(AutoRunTest, CleansTheSampleDriveAsTheJobsSayAndASecondRunChangesNothing) {
    BuildSampleDrive();
    const Snapshot before = Files();
    // Read before the run, which changes the archives under their own names, while ExpectArchive
    // needs the members as they were.
    std::map<std::string, kovtest::ZipContent> zipsBefore;
    for (const auto& [path, content] : before)
        if (path.ends_with(".zip")) zipsBefore[path] = kovtest::ReadZip(drive.Host(path));

    const auto run = AutoRun();
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(kovtest::BeforeRunSummary(run.err), "");
    EXPECT_EQ(run.out, "");

    const Lines lines = LogLines();
    // Guards the range below, which would run past the end of a shorter log.
    ASSERT_GE(lines.size(), kFullDriveLog.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(kFullDriveLog.size())), kFullDriveLog);
    ExpectEndAndTotals(lines, kFullDriveLog.size(), 7, 23);

    // In the order of the run, since the key rotation runs across all of it.
    Expectation expect;
    Snapshot expected = before;
    // EXPECT_TRUE on the comparison keeps a failure from printing whole files. Queue is called
    // even when the contents differ, so the rotation stays in step for the files that follow.
    const auto queue = [&](const std::string& original, const std::string& after) {
        EXPECT_TRUE(after == expect.Queue(original));
    };
    // List files take no key, so their checks do not move the rotation between the queue checks
    // around them.
    const auto list = [](const std::string& original, const std::string& after) {
        EXPECT_TRUE(after == Expectation::List(original));
    };
    for (const char* file : {"bdrive/QU00000001.QUE", "bdrive/QU00000002.QUE"})
        expected[file] = expect.Queue(before.at(file));
    ExpectArchive("bdrive/zback/BK1215.zip", zipsBefore["bdrive/zback/BK1215.zip"],
                  {"charge1.que", "charge1u.que", "order1.que"}, queue);
    ExpectArchive("bdrive/zback/RP1215.zip", zipsBefore["bdrive/zback/RP1215.zip"],
                  {"cqedit.lst", "Deposit.lst", "svcrdit.lst"}, list);
    ExpectArchive("ddrive/B0001.zip", zipsBefore["ddrive/B0001.zip"], {"charge1.que", "charge1u.que", "order1.que"},
                  queue);
    ExpectArchive("ddrive/B0002.zip", zipsBefore["ddrive/B0002.zip"], {"ORDER1.QUE"}, queue);
    ExpectArchive("ddrive/rept-mo.zip", zipsBefore["ddrive/rept-mo.zip"], {"cqedit.lst", "Deposit.lst"},
                  list);
    ExpectArchive("ddrive/rept-sa.zip", zipsBefore["ddrive/rept-sa.zip"], {"svcrdit.lst"}, list);
    ExpectArchive("ddrive/Chg1231.zip", zipsBefore["ddrive/Chg1231.zip"], {"Chg1230.que", "Chg1231.que"}, queue);
    // Batches take no key either: the rotation goes on from the members of Chg1231.zip to the
    // rundir file.
    for (const char* file : {"pos/deposits/C091030.001", "pos/deposits/c091031.002"})
        expected[file] = Expectation::Batch(before.at(file));
    for (const char* file : {"rundir/order.QUE", "Report/order.que", "Report/order1.que", "Report/orders.que"})
        expected[file] = expect.Queue(before.at(file));
    // With few card records the comparisons above would prove little, so the sample must put more
    // than 40 through the rotation.
    EXPECT_GT(expect.CardRecords(), 40);

    Snapshot after = Files();
    // The archives were judged by their members above, and expected still holds their bytes from
    // before the run.
    for (auto* files : {&expected, &after})
        std::erase_if(*files, [](const auto& file) { return file.first.ends_with(".zip"); });
    // Must come before the loop, because after[path] adds an empty entry for a path that is
    // missing.
    EXPECT_EQ(after.size(), expected.size());
    for (const auto& [path, content] : expected) EXPECT_TRUE(after[path] == content) << path;
    EXPECT_FALSE(drive.Exists("PCITEMP"));

    // Taken afresh, since after has lost its archives. The second run must leave these too as they
    // are, to the byte.
    const Snapshot afterFirst = Files();
    const std::size_t firstRunLines = lines.size();
    ASSERT_EQ(AutoRun().exitStatus, 0);
    EXPECT_TRUE(Files() == afterFirst);
    // The log is appended to and now holds both runs. The first wrote 50 lines; the second writes
    // 35, which is 50 less the 15 lines for archive members: 6 in zback, and 7 and 2 in ddrive.
    const Lines second = LogLines();
    // The archives are visited again and give up nothing more.
    ASSERT_EQ(second.size(), firstRunLines + 35);
    // The 8 are the files outside archives: 2 in bdrive, 2 deposit batches, 1 in rundir and 3 in
    // Report. They are visited and counted again, though nothing in them changes.
    EXPECT_EQ(second.back(), "ToTal Archives Processed 7\tTotal Files Processed 8");
}

#endif

TEST_F(AutoRunTest, AnEmptyDriveGetsEveryFolderMissingLineAndZeroTotalsTwice) {
    const auto run = AutoRun();
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const Lines lines = LogLines();
    // The end block's 5 lines follow 22 others: the opening line and 21 more, seven of which
    // report a missing folder.
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines.front(), "[AutoRun Processing Start by user] ");
    Lines missing;
    for (const std::string& line : lines)
        if (line.find("does not exist") != std::string::npos) missing.push_back(line);
    // The ddrive line is there twice because two jobs read that folder, one for the B and rept
    // archives and one for the Chg archives.
    EXPECT_EQ(missing, (Lines{"BDrive folder does not exist: ", "Zback folder does not exist: ",
                              "DDrive folder does not exist: ", "DDrive folder does not exist: ",
                              "Deposits folder does not exist: ", "RunDir folder does not exist: ",
                              "Report folder does not exist: "}));
    ExpectEndAndTotals(lines, 22, 0, 0);
    EXPECT_FALSE(drive.Exists("PCITEMP"));
}

TEST_F(AutoRunTest, AQueueFileHeldByAnotherProgramIsReportedAndLeftAsItWas) {
    const std::string queue = kovtest::CardRecord("4111111111111111") + kovtest::CardRecord("5500000000000004");
    drive.Write("bdrive/QU00000001.QUE", queue);
    drive.Write("bdrive/QU00000002.QUE", queue);
    {
        // The lock lasts until the end of this block, so the file is free again when it is read
        // back below.
        kovtest::FileLock held(drive.Host("bdrive/QU00000001.QUE"));
        const auto run = AutoRun();
        // A file held by another program gives exit status 5, whereas the read-only queue file in
        // the last test gives 1.
        ASSERT_EQ(run.exitStatus, 5) << run.err;
    }
    EXPECT_TRUE(drive.Read("bdrive/QU00000001.QUE") == queue);
    Expectation expect;
    // The held file took no key, so the rotation starts with this second file and the first is not
    // passed to Queue.
    EXPECT_TRUE(drive.Read("bdrive/QU00000002.QUE") == expect.Queue(queue));
    const Lines lines = LogLines();
    ASSERT_GE(lines.size(), 7u);
    // The job goes on after the two error lines, and its count of 2 includes the held file.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 7),
              (Lines{"[AutoRun Processing Start by user] ", "BDrive QUE File Processing Start: ",
                     "Processing File QU00000001.QUE ",
                     "ERROR File Not Opened, held by another program: QU00000001.QUE in c:\\bdrive\\QU00000001.QUE",
                     "ERROR Encryption Failed on File: QU00000001.QUE in c:\\bdrive\\QU00000001.QUE",
                     "Processing File QU00000002.QUE ", "BDrive QUE Processing Complete: Files: 2"}));
}

#ifndef _WIN32
// A queue file whose card records all carry a key letter, and that is as
// long as the original.
void ExpectStamped(const std::string& original, const std::string& protectedFile) {
    EXPECT_EQ(protectedFile.size(), original.size());
    // A record that starts with byte 1A ends the walk, and a tail shorter than 128 bytes is not
    // looked at. Byte 8 is 1 in a card record, and byte 121 holds the key letter, which must not
    // be blank. Which letter it is does not matter, so this check needs no place in the rotation.
    for (std::size_t at = 0; at + 128 <= protectedFile.size() && protectedFile[at] != '\x1a'; at += 128)
        if (protectedFile[at + 8] == '1') {
            EXPECT_NE(protectedFile[at + 121], ' ') << "record at " << at;
        }
}

// Names as long as the file system takes (255 bytes) leave no room for the
// work copy's "~": such a queue file and such an archive are protected all
// the same, and no work copy stays behind.
TEST_F(AutoRunTest, AQueueFileAndAnArchiveNamedAtTheFileSystemsLimitAreProtected) {
    // The name has 2 + 249 + 4 characters and the archive's 1 + 250 + 4, which makes 255 for both.
    const std::string queueFile = "bdrive/QU" + std::string(249, '1') + ".QUE";
    const std::string archive = "ddrive/B" + std::string(250, '2') + ".zip";
    const std::string queue = kovtest::CardRecord("4111111111111111") + kovtest::CardRecord("5500000000000004");
    drive.Write(queueFile, queue);
    // The job does not take readme.txt, so the archive also shows that a member beside a taken one
    // comes through unchanged.
    kovtest::MakeZip(drive.Host(archive), {{"readme.txt", "read me"}, {"order1.que", queue}});
    const auto before = kovtest::ReadZip(drive.Host(archive));
    const auto run = AutoRun();
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // One Expectation serves both: the bdrive file runs first, and the archive's member goes on
    // where it left the rotation.
    Expectation expect;
    EXPECT_TRUE(drive.Read(queueFile) == expect.Queue(queue));
    ExpectArchive(archive, before, {"order1.que"}, [&](const std::string& original, const std::string& after) {
        EXPECT_TRUE(after == expect.Queue(original));
    });
    Lines files;
    for (const auto& [path, content] : Files()) files.push_back(path);
    // The snapshot is sorted by path, so bdrive comes before ddrive. A leftover work copy would be
    // a third entry and fail the comparison.
    EXPECT_EQ(files, (Lines{queueFile, archive}));
}

TEST_F(AutoRunTest, BadInputIsReportedAndNoArchiveIsDamaged) {
    BuildSampleDrive({"--faults"});
    // This file sits where the work copy of a Deposit.lst has to go, and being read-only it stays
    // there. That member therefore fails in both RP1215.zip and rept-mo.zip, while the other list
    // files are still processed.
    drive.Write("PCITEMP/~Deposit.lst", "left by an earlier run");
    drive.SetReadOnly("PCITEMP/~Deposit.lst", true);
    const Snapshot before = Files();
    const auto b7 = kovtest::ReadZip(drive.Host("ddrive/B0007.zip"));
    // Its Deposit.lst will fail, so the last check names cqedit.lst alone as taken and demands
    // Deposit.lst unchanged, ahead of the protected member.
    const auto mo = kovtest::ReadZip(drive.Host("ddrive/rept-mo.zip"));
    const auto b8 = kovtest::ReadZip(drive.Host("ddrive/B0008.zip"));
    {
        kovtest::FileLock heldArchive(drive.Host("ddrive/B0010.zip"));
        kovtest::FileLock heldQueue(drive.Host("bdrive/QU00000003.QUE"));
        const auto run = AutoRun();
        ASSERT_EQ(run.exitStatus, 5) << run.err;
    }
    const Lines lines = LogLines();
    // Shows how far each fault reaches: a member that cannot be extracted is logged and passed
    // over, and a sound one beside it is still taken, as in B0006.zip. The 13 files of ddrive are
    // 3 + 1 + 1 + 3 + 2 + 2 + 1, from B0001, B0002, B0006, B0007, B0008, rept-mo and rept-sa. The
    // failed Deposit.lst is counted; the members that were not extracted are not.
    const Lines expectedStart = {
        "[AutoRun Processing Start by user] ",
        "BDrive QUE File Processing Start: ",
        "Processing File QU00000001.QUE ",
        "Processing File QU00000002.QUE ",
        "Processing File QU00000003.QUE ",
        "ERROR File Not Opened, held by another program: QU00000003.QUE in c:\\bdrive\\QU00000003.QUE",
        "ERROR Encryption Failed on File: QU00000003.QUE in c:\\bdrive\\QU00000003.QUE",
        "BDrive QUE Processing Complete: Files: 3",
        "ZBack Processing Start: ",
        "Processing Archive c:\\bdrive\\zback\\BK1215.zip ",
        "Processing File charge1.que",
        "Processing File charge1u.que",
        "Processing File order1.que",
        "Processing Archive c:\\bdrive\\zback\\RP1215.zip",
        "Processing File cqedit.lst",
        "Processing File Deposit.lst",
        "ERROR Work Copy Not Made, read-only: ~Deposit.lst in c:\\PCITEMP\\~Deposit.lst",
        "ERROR Processing File Deposit.lst",
        "Processing File svcrdit.lst",
        "ZBack Processing Complete: Archives: 2 Files: 6",
        "DDrive Processing Start: ",
        "Processing Archive c:\\ddrive\\B0001.zip",
        "Processing File charge1.que",
        "Processing File charge1u.que",
        "Processing File order1.que",
        "Processing Archive c:\\ddrive\\B0002.zip",
        "Processing File ORDER1.QUE",
        "Processing Archive c:\\ddrive\\B0003.zip",
        "ERROR Processing Archive c:\\ddrive\\B0003.zip",
        "Processing Archive c:\\ddrive\\B0004.zip",
        "ERROR Processing Archive c:\\ddrive\\B0004.zip",
        "Processing Archive c:\\ddrive\\B0005.zip",
        "ERROR Member Not Extracted, encrypted: order1.que in c:\\ddrive\\B0005.zip",
        "Processing Archive c:\\ddrive\\B0006.zip",
        "ERROR Member Not Extracted, damaged: its content does not match its check sum: order1.que in "
        "c:\\ddrive\\B0006.zip",
        "Processing File charge1.que",
        "Processing Archive c:\\ddrive\\B0007.zip",
        "Processing File charge1.que",
        "Processing File charge1u.que",
        "Processing File order1.que",
        "Processing Archive c:\\ddrive\\B0008.zip",
        "Processing File order1.que",
        "Processing File order1.que",
        "Processing Archive c:\\ddrive\\B0009.zip",
        "ERROR Processing Archive c:\\ddrive\\B0009.zip",
        "Processing Archive c:\\ddrive\\B0010.zip",
        "ERROR Processing Archive c:\\ddrive\\B0010.zip",
        "Processing Archive c:\\ddrive\\B0011.zip",
        "Processing Archive C:\\ddrive\\rept-mo.zip",
        "Processing File cqedit.lst",
        "Processing File Deposit.lst",
        "ERROR Work Copy Not Made, read-only: ~Deposit.lst in c:\\PCITEMP\\~Deposit.lst",
        "ERROR Processing File Deposit.lst",
        "Processing Archive C:\\ddrive\\rept-sa.zip",
        "Processing File svcrdit.lst",
        "DDrive Processing Complete Archives: 13 Files 13 ",
    };
    ASSERT_GE(lines.size(), expectedStart.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(expectedStart.size())), expectedStart);
    // Archives are 2 + 13 and the one Chg archive, which makes 16. Files are 3 + 6 + 13 and the 8
    // of the later jobs, which makes 30.
    EXPECT_EQ(lines.back(), "ToTal Archives Processed 16\tTotal Files Processed 30");

    const Snapshot after = Files();
    // The run finished no member or file in any of these, so they must be the same to the byte.
    for (const char* same : {"ddrive/B0003.zip", "ddrive/B0004.zip", "ddrive/B0005.zip", "ddrive/B0009.zip",
                             "ddrive/B0010.zip", "ddrive/B0011.zip", "bdrive/QU00000003.QUE", "PCITEMP/~Deposit.lst"})
        EXPECT_TRUE(after.at(same) == before.at(same)) << same;
    struct stat readOnly {};
    ::stat(drive.Host("ddrive/B0009.zip").c_str(), &readOnly);
    // 0222 covers the write bits of owner, group and others: the archive must still be read-only
    // after the run.
    EXPECT_EQ(readOnly.st_mode & 0222, 0u);

    // The damaged member stays as it was, the sound one beside it is taken.
    const auto names6 = kovtest::RunProgram("/usr/bin/env", {"unzip", "-Z1", drive.Host("ddrive/B0006.zip")});
    // The names come from unzip's listing, which does not unpack members, so the damaged content
    // does not get in the way.
    EXPECT_EQ(names6.out, "order1.que\nPCITEMP/charge1.que\n");
    // A local header has 30 fixed bytes and the name order1.que has 10, so the slice ends 640
    // bytes after them. The search drops those first 40 bytes and looks for the rest anywhere in
    // the new archive, so a different header or position would not matter.
    const std::string damagedEntry = before.at("ddrive/B0006.zip").substr(0, 30 + 10 + 640);
    EXPECT_NE(after.at("ddrive/B0006.zip").find(damagedEntry.substr(40)), std::string::npos);

    // ExpectStamped accepts any key letter, so the files that failed earlier need not be followed
    // through the rotation.
    ExpectArchive("ddrive/B0007.zip", b7, {"charge1.que", "charge1u.que", "order1.que"}, ExpectStamped);

    // Both members of the same name are protected; the second goes beside the first.
    const auto b8after = kovtest::ReadZip(drive.Host("ddrive/B0008.zip"));
    ASSERT_TRUE(b8after.ok) << b8after.error;
    EXPECT_EQ(kovtest::UnzipTestFailure(drive.Host("ddrive/B0008.zip")), "");
    // ExpectArchive looks members up by name and would find the first order1.que both times, so
    // the two are paired by position here. That needs the names and their order to be right first.
    ASSERT_EQ(MemberNames(b8after), (Lines{"PCITEMP/order1.que", "PCITEMP/2/order1.que"}));
    ExpectStamped(b8.members[0].content, b8after.members[0].content);
    ExpectStamped(b8.members[1].content, b8after.members[1].content);

    // A list file that could not be processed stays in its place.
    ExpectArchive("ddrive/rept-mo.zip", mo, {"cqedit.lst"}, [](const std::string& original, const std::string& after) {
        EXPECT_TRUE(after == Expectation::List(original));
    });
}

// One file's error ends that file, not the night: every other job runs.
TEST_F(AutoRunTest, AReadOnlyQueueFileIsAFileErrorThatEndsOnlyThatFile) {
    BuildSampleDrive();
    drive.SetReadOnly("bdrive/QU00000001.QUE", true);
    const Snapshot before = Files();
    const auto run = AutoRun();
    EXPECT_EQ(run.exitStatus, 1);
    const std::string message = "Access to c:\\bdrive\\QU00000001.QUE was denied. (the file is read-only)";
    EXPECT_EQ(kovtest::BeforeRunSummary(run.err), "kov_pci_util: " + message + "\n");
    Lines expected = kFullDriveLog;
    // The expected log is the full one with two error lines after this entry. The entry must be
    // found, since there is no valid place to insert after the end.
    const auto failed = std::find(expected.begin(), expected.end(), "Processing File QU00000001.QUE ");
    ASSERT_NE(failed, expected.end());
    expected.insert(failed + 1, {"ERROR " + message,
                                 "ERROR Encryption Failed on File: QU00000001.QUE in c:\\bdrive\\QU00000001.QUE"});
    const Lines lines = LogLines();
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);
    // The totals are still 7 and 23, because the file that failed is counted like the others.
    ExpectEndAndTotals(lines, expected.size(), 7, 23);
    // The read-only file is as it was, beside its finished work copy, which
    // the next run removes; the last job's files were protected.
    Snapshot after = Files();
    // The erase returns how many entries it took out, so 1 shows that the work copy was there.
    EXPECT_EQ(after.erase("bdrive/~QU00000001.QUE"), 1u);
    EXPECT_TRUE(after.at("bdrive/QU00000001.QUE") == before.at("bdrive/QU00000001.QUE"));
    // One file comes later in the same job and the other is the last of the last job; both
    // changed, so the run went on to its end.
    for (const char* file : {"bdrive/QU00000002.QUE", "Report/orders.que"})
        EXPECT_FALSE(after.at(file) == before.at(file)) << file;
}
#endif

}  // namespace
