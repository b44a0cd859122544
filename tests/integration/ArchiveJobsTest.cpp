/*
 * Runs the DDrive, change and ZBack archive jobs on ZIP files of a temporary drive and checks
 * their log lines, counters and rewritten archives. A matching member is extracted to the PCITEMP
 * folder, encrypted or masked there, and put back under PCITEMP/ in place of the original, with
 * one rewrite for each archive. The fixture's context, counters and log carry over from one job to
 * the next within a test, so the order of the calls decides the totals and the key letters.
 * Failures are brought about by file locks, read-only files and reads that the platform refuses.
 */
#include <filesystem>

#include "jobs/ArchiveJobs.h"
#include "tests/support/JobFixture.h"
#include "tests/support/QueueRecords.h"
#include "tests/support/SameBytes.h"
#include "tests/support/ZipTool.h"

namespace {

using kovtest::CardRecord;

using kovtest::MakeZip;
using kovtest::ReadZip;
using kovtest::ZipMember;
using Lines = std::vector<std::string>;

const std::string kQueue = CardRecord("4111111111111111");
// The card number sits at columns 49 to 64: 5 characters of \"0001 \" and 44 spaces come before
// it, and 15 spaces fill the line up to 80.
const std::string kDetail = "0001 " + std::string(44, ' ') + "4111111111111111" + std::string(15, ' ');
const std::string kList = "DEPOSIT LIST\r\n" + kDetail + "\r\n";
// The mask covers columns 53 to 59, so the first four and last five digits stay: 4111xxxxxxx11111.
// The length of the line does not change.
const std::string kMasked = "DEPOSIT LIST\r\n" + kDetail.substr(0, 53) + "xxxxxxx" + kDetail.substr(60) + "\r\n";

class ArchiveJobsTest : public kovtest::JobFixture {
protected:
    // The archive must satisfy unzip as well as the test's own reader. The checks do not stop the
    // test, so callers compare the member names with ASSERT_EQ before they index into the result,
    // or use at().
    kovtest::ZipContent Zip(const std::string& relative) {
        EXPECT_EQ(kovtest::UnzipTestFailure(drive.Host(relative)), "") << relative;
        const auto content = ReadZip(drive.Host(relative));
        EXPECT_TRUE(content.ok) << relative << ": " << content.error;
        return content;
    }
    // Offset 121 of a record holds the letter of the key it was encrypted with. This reads the
    // first record only; at() throws if the member is shorter than that.
    static char KeyLetter(const ZipMember& member) { return member.content.at(121); }
};

TEST_F(ArchiveJobsTest, MissingJobFoldersGetTheirLinesAndCountNothing) {
    kov::ProcessDDriveJob(context);
    kov::ProcessDDriveChgJob(context);
    kov::ProcessZBackJob(context);
    EXPECT_EQ(LogLines(), (Lines{
                              "DDrive Processing Start: ",
                              "DDrive folder does not exist: ",
                              "DDrive Processing Complete Archives: 0 Files 0 ",
                              "DDrive Chg Archive Processing Start: ",
                              "DDrive folder does not exist: ",
                              "DDrive Chg Archive Processing Complete: Archives: 0 Files: 0",
                              "ZBack Processing Start: ",
                              "Zback folder does not exist: ",
                              "ZBack Processing Complete: Archives: 0 Files: 0",
                          }));
    // A missing folder is no failure of the job: it still returns 1. The call comes after the log
    // check, because it writes lines of its own.
    EXPECT_EQ(kov::ProcessDDriveJob(context), 1);
    EXPECT_EQ(counters.archives, 0);
    EXPECT_EQ(counters.files, 0);
    // With no archive to work on, the scratch folder is not even created.
    EXPECT_FALSE(drive.Exists("PCITEMP"));
}

TEST_F(ArchiveJobsTest, BArchiveMembersComeBackProtectedUnderPcitempAndASecondRunChangesNothing) {
    // charge1.que holds two records, so it uses up two key letters, though it counts as one file.
    MakeZip(drive.Host("ddrive/B0001.zip"),
            {{"order1.que", kQueue}, {"readme.txt", "read me"}, {"charge1.que", kQueue + kQueue, true}});
    // Archive and member names match in either case, but pos/order1.que lies in a folder of the
    // archive and must be left alone.
    MakeZip(drive.Host("ddrive/b0002.ZIP"), {{"ORDER1.QUE", kQueue}, {"pos/order1.que", kQueue}});
    // A count from earlier work shows that the job adds to the counters: 1 and 2 archives give 3
    // below, while the job's own log line says 2.
    counters.archives = 1;
    EXPECT_EQ(kov::ProcessDDriveJob(context), 1);
    EXPECT_EQ(LogLines(), (Lines{
                              "DDrive Processing Start: ",
                              "Processing Archive c:\\ddrive\\B0001.zip",
                              "Processing File charge1.que",
                              "Processing File order1.que",
                              "Processing Archive c:\\ddrive\\b0002.ZIP",
                              "Processing File ORDER1.QUE",
                              "DDrive Processing Complete Archives: 2 Files 3 ",
                          }));
    EXPECT_EQ(counters.archives, 3);
    EXPECT_EQ(counters.files, 3);
    // The folder itself stays after the job; only the extracted members are removed from it.
    EXPECT_TRUE(std::filesystem::is_empty(drive.Host("PCITEMP")));
    // Each archive is rewritten once, whatever the number of its members.
    std::vector<std::string> rewritten;
    // Files in PCITEMP are replaced too while they are processed, so those events are left out and
    // only the rewrites of archives remain.
    for (const auto& event : platform.Events())
        if (event.kind == kovtest::FaultyPlatform::Event::Replace && event.target.find("PCITEMP") == std::string::npos)
            rewritten.push_back(event.target);
    EXPECT_EQ(rewritten, (Lines{"c:\\ddrive\\B0001.zip", "c:\\ddrive\\b0002.ZIP"}));

    auto b1 = Zip("ddrive/B0001.zip");
    // Untouched members keep their place at the front; the protected ones follow in the order they
    // were processed, and the originals are gone.
    ASSERT_EQ(MemberNames(b1), (Lines{"readme.txt", "PCITEMP/charge1.que", "PCITEMP/order1.que"}));
    EXPECT_EQ(b1.members[0].content, "read me");
    // The letter moves on with each record and runs on across files and archives: charge1.que
    // takes a and b, order1.que takes c, and ORDER1.QUE in the second archive takes d.
    EXPECT_EQ(KeyLetter(b1.members[1]), 'a');
    EXPECT_EQ(b1.members[1].content.at(128 + 121), 'b');
    EXPECT_EQ(KeyLetter(b1.members[2]), 'c');
    EXPECT_FALSE(b1.members[1].stored);
    // The 49 bytes before the card number stay as they were; the number itself must differ.
    EXPECT_EQ(b1.members[2].content.substr(0, 49), kQueue.substr(0, 49));
    EXPECT_NE(b1.members[2].content.substr(49, 8), kQueue.substr(49, 8));
    auto b2 = Zip("ddrive/b0002.ZIP");
    ASSERT_EQ(MemberNames(b2), (Lines{"pos/order1.que", "PCITEMP/ORDER1.QUE"}));
    EXPECT_EQ(b2.members[0].content, kQueue);
    EXPECT_EQ(KeyLetter(b2.members[1]), 'd');

    // The protected members now lie under PCITEMP/ and no longer match, so the second run finds
    // nothing to do. It must not rewrite the archives either, hence the comparison of whole files.
    const std::string before1 = drive.Read("ddrive/B0001.zip");
    const std::string before2 = drive.Read("ddrive/b0002.ZIP");
    ClearLog();
    kov::ProcessDDriveJob(context);
    EXPECT_EQ(LogLines(), (Lines{
                              "DDrive Processing Start: ",
                              "Processing Archive c:\\ddrive\\B0001.zip",
                              "Processing Archive c:\\ddrive\\b0002.ZIP",
                              "DDrive Processing Complete Archives: 2 Files 0 ",
                          }));
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("ddrive/B0001.zip"), before1));
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("ddrive/b0002.ZIP"), before2));
}

TEST_F(ArchiveJobsTest, ReportArchivesGoInWeekdayOrderAndListFilesAreMasked) {
    // This archive is made first but must be logged second, so the order does not come from the
    // order of creation.
    MakeZip(drive.Host("ddrive/rept-sa.zip"), {{"svcrdit.lst", kList}});
    MakeZip(drive.Host("ddrive/rept-mo.zip"), {{"Deposit.lst", kList}, {"cqedit.lst", kList}, {"other.lst", kList}});
    kov::ProcessDDriveJob(context);
    // The log text is compared exactly: report archives appear with a capital C:, the B archives
    // of the other tests with a small c:. Within rept-mo.zip, cqedit.lst is handled before
    // Deposit.lst, although it is stored after it.
    EXPECT_EQ(LogLines(), (Lines{
                              "DDrive Processing Start: ",
                              "Processing Archive C:\\ddrive\\rept-mo.zip",
                              "Processing File cqedit.lst",
                              "Processing File Deposit.lst",
                              "Processing Archive C:\\ddrive\\rept-sa.zip",
                              "Processing File svcrdit.lst",
                              "DDrive Processing Complete Archives: 2 Files 3 ",
                          }));
    auto mo = Zip("ddrive/rept-mo.zip");
    ASSERT_EQ(MemberNames(mo), (Lines{"other.lst", "PCITEMP/cqedit.lst", "PCITEMP/Deposit.lst"}));
    // other.lst holds the same card number, but its name is not one the job takes, so its content
    // stays unmasked.
    EXPECT_EQ(mo.members[0].content, kList);
    EXPECT_EQ(mo.members[1].content, kMasked);
    EXPECT_EQ(mo.members[2].content, kMasked);
}

TEST_F(ArchiveJobsTest, ZBackAndChangeArchivesHaveTheirOwnLinesAndMembers) {
    MakeZip(drive.Host("bdrive/zback/BK1215.zip"), {{"charge1u.que", kQueue}});
    MakeZip(drive.Host("bdrive/zback/RP1215.zip"), {{"Deposit.lst", kList}});
    // Of these four members the job takes only Chg1231.que, which bears the archive's own name;
    // the other three hold the same record and must stay as they are.
    MakeZip(drive.Host("ddrive/Chg1231.zip"),
            {{"Chg1231.que", kQueue}, {"Chg1231.txt", kQueue}, {"Chg1233.que", kQueue}, {"charge1.que", kQueue}});
    kov::ProcessZBackJob(context);
    kov::ProcessDDriveChgJob(context);
    // Some of these lines end in a space and others do not: the BK line has one and the RP line
    // has none. The comparison depends on it.
    EXPECT_EQ(LogLines(), (Lines{
                              "ZBack Processing Start: ",
                              "Processing Archive c:\\bdrive\\zback\\BK1215.zip ",
                              "Processing File charge1u.que",
                              "Processing Archive c:\\bdrive\\zback\\RP1215.zip",
                              "Processing File Deposit.lst",
                              "ZBack Processing Complete: Archives: 2 Files: 2",
                              "DDrive Chg Archive Processing Start: ",
                              "Processing Archive c:\\ddrive\\Chg1231.zip ",
                              "Processing File Chg1231.que ",
                              "DDrive Chg Archive Processing Complete: Archives: 1 Files: 1",
                          }));
    EXPECT_EQ(MemberNames(Zip("bdrive/zback/BK1215.zip")), (Lines{"PCITEMP/charge1u.que"}));
    EXPECT_EQ(Zip("bdrive/zback/RP1215.zip").members.at(0).content, kMasked);
    auto chg = Zip("ddrive/Chg1231.zip");
    ASSERT_EQ(MemberNames(chg), (Lines{"Chg1231.txt", "Chg1233.que", "charge1.que", "PCITEMP/Chg1231.que"}));
    // The ZBack job ran first and used letter a for charge1u.que. Swapping the two job calls would
    // change this letter; the masked list file in between uses none.
    EXPECT_EQ(KeyLetter(chg.members[3]), 'b');
    EXPECT_EQ(counters.archives, 3);
    EXPECT_EQ(counters.files, 3);
}

TEST_F(ArchiveJobsTest, ArchivesThatCannotBeOpenedAreReportedAndLeftAsTheyWere) {
    // The four archives fail for different reasons: B1.zip is not a ZIP file, B2.zip is locked,
    // B3.zip is read-only and rept-tu.zip is cut short.
    drive.Write("ddrive/B1.zip", "not an archive");
    MakeZip(drive.Host("ddrive/B2.zip"), {{"order1.que", kQueue}});
    MakeZip(drive.Host("ddrive/B3.zip"), {{"order1.que", kQueue}});
    drive.SetReadOnly("ddrive/B3.zip", true);
    MakeZip(drive.Host("ddrive/rept-tu.zip"), {{"Deposit.lst", kList}});
    const std::string whole = drive.Read("ddrive/rept-tu.zip");
    // A ZIP file without a comment closes with an end record of 22 bytes, so cutting 30 takes that
    // record and a piece of the directory before it.
    drive.Write("ddrive/rept-tu.zip", whole.substr(0, whole.size() - 30));
    const std::string b2 = drive.Read("ddrive/B2.zip");
    const std::string b3 = drive.Read("ddrive/B3.zip");
    {
        // The lock is held for the job alone: the bytes of B2.zip are read before it is taken and
        // again after it is released.
        kovtest::FileLock lock(drive.Host("ddrive/B2.zip"));
        kov::ProcessDDriveJob(context);
    }
    // One bad archive does not stop the job. Each is reported and counts as an archive, but no
    // member is logged, so the file count stays 0.
    EXPECT_EQ(LogLines(), (Lines{
                              "DDrive Processing Start: ",
                              "Processing Archive c:\\ddrive\\B1.zip",
                              "ERROR Processing Archive c:\\ddrive\\B1.zip",
                              "Processing Archive c:\\ddrive\\B2.zip",
                              "ERROR Processing Archive c:\\ddrive\\B2.zip",
                              "Processing Archive c:\\ddrive\\B3.zip",
                              "ERROR Processing Archive c:\\ddrive\\B3.zip",
                              "Processing Archive C:\\ddrive\\rept-tu.zip",
                              "ERROR Processing Archive C:\\ddrive\\rept-tu.zip",
                              "DDrive Processing Complete Archives: 4 Files 0 ",
                          }));
    EXPECT_EQ(drive.Read("ddrive/B1.zip"), "not an archive");
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("ddrive/B2.zip"), b2));
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("ddrive/B3.zip"), b3));
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("ddrive/rept-tu.zip"), whole.substr(0, whole.size() - 30)));
}

TEST_F(ArchiveJobsTest, FailuresOfTheUpdateStageAreReportedAndKeepTheMember) {
    MakeZip(drive.Host("ddrive/B1.zip"), {{"order1.que", kQueue}});
    MakeZip(drive.Host("ddrive/rept-we.zip"), {{"Deposit.lst", kList}, {"cqedit.lst", kList}});
    MakeZip(drive.Host("ddrive/Chg1231.zip"), {{"Chg1231.que", kQueue}});
    const std::string b1 = drive.Read("ddrive/B1.zip");
    const std::string chg = drive.Read("ddrive/Chg1231.zip");
    // Another program takes B1.zip and Chg1231.zip after their members were
    // extracted; the work copy of cqedit.lst cannot be made.
    platform.FailOpenReadsAfter("B1.zip", 1);
    // A read-only file already sits under the name that the work copy of cqedit.lst needs.
    drive.Write("PCITEMP/~cqedit.lst", "");
    drive.SetReadOnly("PCITEMP/~cqedit.lst", true);
    kov::ProcessDDriveJob(context);
    platform.FailOpenReadsAfter("Chg1231.zip", 1);
    kov::ProcessDDriveChgJob(context);
    // A file counts once its processing starts, so order1.que and cqedit.lst are among the 3
    // despite their errors. The DDrive job names only the folder in its encryption error, the
    // change job the whole archive path.
    EXPECT_EQ(LogLines(), (Lines{
                              "DDrive Processing Start: ",
                              "Processing Archive c:\\ddrive\\B1.zip",
                              "Processing File order1.que",
                              "ERROR Encryption Failed on File: order1.que in c:\\ddrive",
                              "Processing Archive C:\\ddrive\\rept-we.zip",
                              "Processing File cqedit.lst",
                              "ERROR Work Copy Not Made, read-only: ~cqedit.lst in c:\\PCITEMP\\~cqedit.lst",
                              "ERROR Processing File cqedit.lst",
                              "Processing File Deposit.lst",
                              "DDrive Processing Complete Archives: 2 Files 3 ",
                              "DDrive Chg Archive Processing Start: ",
                              "Processing Archive c:\\ddrive\\Chg1231.zip ",
                              "Processing File Chg1231.que ",
                              "ERROR Encryption Failed on File: Chg1231.que in c:\\ddrive\\Chg1231.zip",
                              "DDrive Chg Archive Processing Complete: Archives: 1 Files: 1",
                          }));
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("ddrive/B1.zip"), b1));
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("ddrive/Chg1231.zip"), chg));
    // The failed cqedit.lst keeps its original place and name, while Deposit.lst from the same
    // archive is still protected and put back.
    EXPECT_EQ(MemberNames(Zip("ddrive/rept-we.zip")), (Lines{"cqedit.lst", "PCITEMP/Deposit.lst"}));
    Lines problems;
    // The collected problems say more than the log: the archive, the member and the reason, in the
    // order the jobs met them.
    for (const kov::RunProblem& error : counters.errors) problems.push_back(error.where + ": " + error.reason);
    EXPECT_EQ(problems, (Lines{"c:\\ddrive\\B1.zip, member order1.que: the archive could not be reopened",
                               "C:\\ddrive\\rept-we.zip, member cqedit.lst: read-only",
                               "c:\\ddrive\\Chg1231.zip, member Chg1231.que: the archive could not be reopened"}));
}

// The archive is rewritten once for all its members: a member that cannot
// be added keeps the others from going back too, each is reported, and the
// archive stays as it was.
TEST_F(ArchiveJobsTest, AFailedAddIsReportedForEveryMemberAndTheArchiveStaysAsItWas) {
    MakeZip(drive.Host("ddrive/B1.zip"), {{"order1.que", kQueue}, {"charge1.que", kQueue}});
    MakeZip(drive.Host("bdrive/zback/RP1.zip"), {{"svcrdit.lst", kList}});
    const std::string b1Before = drive.Read("ddrive/B1.zip");
    const std::string rp1Before = drive.Read("bdrive/zback/RP1.zip");
    // The processor reads the scratch file once; the add is the second read.
    platform.FailOpenReadsAfter("PCITEMP\\order1.que", 1);
    kov::ProcessDDriveJob(context);
    platform.FailOpenReadsAfter("PCITEMP\\svcrdit.lst", 1);
    kov::ProcessZBackJob(context);
    // charge1.que was processed without trouble and is still reported, since it could not go back
    // either. Both files count, as the failure came after their processing. The DDrive job again
    // names the folder and the ZBack job the archive.
    EXPECT_EQ(LogLines(), (Lines{
                              "DDrive Processing Start: ",
                              "Processing Archive c:\\ddrive\\B1.zip",
                              "Processing File charge1.que",
                              "Processing File order1.que",
                              "ERROR Zip Failed on File: charge1.que to c:\\ddrive",
                              "ERROR Zip Failed on File: order1.que to c:\\ddrive",
                              "DDrive Processing Complete Archives: 1 Files 2 ",
                              "ZBack Processing Start: ",
                              "Processing Archive c:\\bdrive\\zback\\RP1.zip",
                              "Processing File svcrdit.lst",
                              "ERROR Zip Failed on File: svcrdit.lst to c:\\bdrive\\zback\\RP1.zip",
                              "ZBack Processing Complete: Archives: 1 Files: 1",
                          }));
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("ddrive/B1.zip"), b1Before));
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("bdrive/zback/RP1.zip"), rp1Before));
}

// A name stored more than once, and a protected copy an earlier run left:
// every copy is protected, and none takes another's place.
TEST_F(ArchiveJobsTest, EveryCopyOfANameIsProtectedAndNoCopyIsLost) {
    // Three different numbers make it possible to tell whether each copy was encrypted and none
    // was overwritten by another.
    const std::vector<std::string> cards{"4111111111111111", "5500000000000004", "6011000990139424"};
    // The name PCITEMP/order1.que is already taken, so the first new copy has to go to PCITEMP/2/.
    // ORDER1.QUE counts as the same name in spite of its case and ends up in PCITEMP/4/.
    MakeZip(drive.Host("ddrive/B1.zip"), {{"PCITEMP/order1.que", "an earlier protected copy"},
                                          {"order1.que", CardRecord(cards[0])},
                                          {"readme.txt", "read me"},
                                          {"order1.que", CardRecord(cards[1])},
                                          {"ORDER1.QUE", CardRecord(cards[2])}});
    kov::ProcessDDriveJob(context);
    EXPECT_EQ(LogLines(), (Lines{
                              "DDrive Processing Start: ",
                              "Processing Archive c:\\ddrive\\B1.zip",
                              "Processing File order1.que",
                              "Processing File order1.que",
                              "Processing File ORDER1.QUE",
                              "DDrive Processing Complete Archives: 1 Files 3 ",
                          }));
    const auto b1 = Zip("ddrive/B1.zip");
    ASSERT_EQ(MemberNames(b1), (Lines{"PCITEMP/order1.que", "readme.txt", "PCITEMP/2/order1.que",
                                      "PCITEMP/3/order1.que", "PCITEMP/4/ORDER1.QUE"}));
    EXPECT_EQ(b1.members[0].content, "an earlier protected copy");
    EXPECT_EQ(b1.members[1].content, "read me");
    for (std::size_t copy = 0; copy < cards.size(); ++copy) {
        // The first two members are the ones left alone, so copy 0 is member 2. Each copy has a
        // single record and takes the next letter: a, b, c.
        const ZipMember& member = b1.members[copy + 2];
        EXPECT_EQ(KeyLetter(member), static_cast<char>('a' + copy)) << member.name;
        EXPECT_EQ(member.content.find(cards[copy]), std::string::npos) << member.name;
        // Encryption works within the record, so the length must not change.
        EXPECT_EQ(member.content.size(), CardRecord(cards[copy]).size()) << member.name;
    }

    // The numbered folders must be passed over as well on a second run, or copies would be
    // encrypted twice.
    const std::string afterFirst = drive.Read("ddrive/B1.zip");
    ClearLog();
    kov::ProcessDDriveJob(context);
    EXPECT_EQ(LogLines(), (Lines{
                              "DDrive Processing Start: ",
                              "Processing Archive c:\\ddrive\\B1.zip",
                              "DDrive Processing Complete Archives: 1 Files 0 ",
                          }));
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("ddrive/B1.zip"), afterFirst));
}

// Each copy of a name stored many times is a member of its own: all are
// protected and go back in one rewrite of the archive.
TEST_F(ArchiveJobsTest, FourHundredCopiesOfANameAreProtectedInOneRewrite) {
    constexpr int kCopies = 400;
    std::vector<ZipMember> members{{"readme.txt", "read me"}};
    // Even copies get the small name and odd ones the capital name, so that copies are told apart
    // from their neighbours although they count as one name.
    for (int copy = 0; copy < kCopies; ++copy) members.push_back({copy % 2 ? "ORDER1.QUE" : "order1.que", kQueue});
    MakeZip(drive.Host("ddrive/B1.zip"), members);
    kov::ProcessDDriveJob(context);

    Lines expected{"DDrive Processing Start: ", "Processing Archive c:\\ddrive\\B1.zip"};
    // Copies of one name are processed in the order they are stored, so the two spellings
    // alternate in the log too.
    for (int copy = 0; copy < kCopies; ++copy) expected.push_back(copy % 2 ? "Processing File ORDER1.QUE" : "Processing File order1.que");
    expected.push_back("DDrive Processing Complete Archives: 1 Files 400 ");
    EXPECT_EQ(LogLines(), expected);
    int rewrites = 0;
    // The comparison adds 1 for each replacement of the archive itself and 0 for any other event,
    // such as those on scratch files.
    for (const auto& event : platform.Events())
        rewrites += event.kind == kovtest::FaultyPlatform::Event::Replace && event.target == "c:\\ddrive\\B1.zip";
    EXPECT_EQ(rewrites, 1);
    EXPECT_TRUE(std::filesystem::is_empty(drive.Host("PCITEMP")));

    const auto b1 = Zip("ddrive/B1.zip");
    ASSERT_EQ(b1.members.size(), static_cast<std::size_t>(kCopies + 1));
    EXPECT_EQ(b1.members[0].content, "read me");
    for (int copy = 0; copy < kCopies; ++copy) {
        const ZipMember& member = b1.members[static_cast<std::size_t>(copy) + 1];
        // Nothing holds the plain name here, so copy 0 goes to PCITEMP/ itself; copy 1 goes to
        // PCITEMP/2/ and copy 399 to PCITEMP/400/.
        const std::string folder = copy == 0 ? "PCITEMP/" : "PCITEMP/" + std::to_string(copy + 1) + "/";
        EXPECT_EQ(member.name, folder + (copy % 2 ? "ORDER1.QUE" : "order1.que"));
        // There are five letters, used in turn: copy 4 gets e, copy 5 starts again with a, and
        // copy 399 gets e.
        EXPECT_EQ(KeyLetter(member), "abcde"[copy % 5]) << member.name;
        EXPECT_EQ(member.content.find("4111111111111111"), std::string::npos) << member.name;
    }
}

TEST_F(ArchiveJobsTest, LeftoversInTheScratchFolderStayOutOfTheArchives) {
    MakeZip(drive.Host("ddrive/B1.zip"), {{"readme.txt", "read me"}});
    const std::string before = drive.Read("ddrive/B1.zip");
    // The name is one the job would take from an archive, but this file came from none. It must be
    // neither added to B1.zip nor counted, changed or deleted.
    drive.Write("PCITEMP/charge1.que", kQueue);
    drive.SetReadOnly("PCITEMP/charge1.que", true);
    kov::ProcessDDriveJob(context);
    EXPECT_EQ(LogLines(), (Lines{"DDrive Processing Start: ", "Processing Archive c:\\ddrive\\B1.zip",
                                 "DDrive Processing Complete Archives: 1 Files 0 "}));
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("ddrive/B1.zip"), before));
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("PCITEMP/charge1.que"), kQueue));
}

TEST_F(ArchiveJobsTest, AFileInPlaceOfTheScratchFolderEndsTheJobAfterTheFirstArchive) {
    MakeZip(drive.Host("ddrive/B1.zip"), {{"order1.que", kQueue}});
    // The second archive is there to show that the job stops: the log below has no line for it.
    MakeZip(drive.Host("ddrive/B2.zip"), {{"order1.que", kQueue}});
    const std::string before = drive.Read("ddrive/B1.zip");
    // A file of this name keeps the folder from being created.
    drive.Write("PCITEMP", "a file");
    // Here the job returns 0, unlike the runs with bad archives, which go on to the end. The
    // closing line is missing and the archive it had begun is not counted.
    EXPECT_EQ(kov::ProcessDDriveJob(context), 0);
    EXPECT_EQ(LogLines(), (Lines{"DDrive Processing Start: ", "Processing Archive c:\\ddrive\\B1.zip",
                                 "ERROR Scratch Folder Not Made, could not be created: c:\\PCITEMP"}));
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("ddrive/B1.zip"), before));
    EXPECT_EQ(drive.Read("PCITEMP"), "a file");
    EXPECT_EQ(counters.archives, 0);
}

}  // namespace
