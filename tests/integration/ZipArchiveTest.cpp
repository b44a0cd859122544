/*
 * Runs kov::ZipArchive against real zip files on a temporary drive: a test opens an archive by its
 * drive path, finds, extracts, deletes or adds members, closes it and then checks the bytes left
 * on the host. Deleting and adding belong together with the close that follows, whose result tells
 * whether the archive was rewritten; after a failed close the file must be byte for byte what it
 * was. Faults come from the platform wrapper, from a lock on a host file or from damaged archives.
 * The one ZipArchive object serves several rounds in some tests, so each round closes before the
 * next opens.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <filesystem>

#include "zip/ZipArchive.h"
#include "tests/support/FaultyPlatform.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SameBytes.h"
#include "tests/support/TempDrive.h"
#include "tests/support/ZipTool.h"
#include "util/FileError.h"

namespace {

using kovtest::MakeZip;
using kovtest::ReadZip;
using kovtest::ZipMember;

// Long enough that byte 100, where later tests damage the content or stop the writing, falls
// inside it.
const std::string kQueue(300, 'Q');

// The members depend on each other in order: platform wraps the drive's platform and zip works
// through platform, so drive has to be built first and destroyed last.
class ZipArchiveTest : public ::testing::Test {
protected:
    ZipArchiveTest() {
        drive.MakeFolder("PCITEMP");
        // The third value asks for a stored member, one kept without compression. googletest
        // builds the fixture anew for each test, so each starts with this archive intact.
        MakeZip(drive.Host("B1.zip"), {{"readme.txt", "read me"}, {"order1.que", kQueue}, {"charge1.que", "C1", true}});
    }

    kovtest::TempDrive drive;
    kovtest::FaultyPlatform platform{drive.Platform()};
    kov::ZipArchive zip{platform};
};

TEST_F(ZipArchiveTest, FindMemberMatchesWholeNamesIgnoringCaseInDirectoryOrder) {
    MakeZip(drive.Host("names.zip"), {{"readme.txt", ""},
                                      {"pos/order1.que", ""},
                                      {"ORDER1.QUE", ""},
                                      {"order1.que", ""},
                                      {"xcharge1.que", ""}});
    zip.OpenArchive("c:\\names.zip");
    ASSERT_TRUE(zip.IsArchiveOpen());
    // Entries count from 0 in directory order, so ORDER1.QUE at 2 wins over the exact spelling at
    // 3. Entry 1 is no match, since its name includes the folder.
    EXPECT_EQ(zip.FindMember("order1.que"), 2);
    // A backslash in the name asked for matches the slash in the archive.
    EXPECT_EQ(zip.FindMember("pos\\ORDER1.que"), 1);
    EXPECT_EQ(zip.FindMember("pos/order1.que"), 1);
    // Neither the end of a name (xcharge1.que) nor its beginning (readme.txt) is enough for a
    // match.
    EXPECT_EQ(zip.FindMember("charge1.que"), -1);
    EXPECT_EQ(zip.FindMember("readme"), -1);
    EXPECT_TRUE(zip.CloseArchive());
}

TEST_F(ZipArchiveTest, ReplacesAMemberWithADeflatedPcitempMemberOthersUnchanged) {
    zip.OpenArchive("c:\\B1.zip");
    ASSERT_TRUE(zip.IsArchiveOpen());
    ASSERT_TRUE(zip.ExtractMember(zip.FindMember("order1.que"), "c:\\PCITEMP\\order1.que", 65535).Done());
    EXPECT_TRUE(zip.ExtractMember(zip.FindMember("charge1.que"), "c:\\PCITEMP\\charge1.que", 7).Done());
    EXPECT_TRUE(zip.CloseArchive());
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("PCITEMP/order1.que"), kQueue));
    EXPECT_EQ(drive.Read("PCITEMP/charge1.que"), "C1");
    struct stat st {};
    ::stat(drive.Host("PCITEMP/order1.que").c_str(), &st);
    // The extracted file must be writable by its owner, because new content is put under the same
    // name next.
    EXPECT_TRUE(st.st_mode & S_IWUSR);

    drive.Write("PCITEMP/order1.que", "protected");
    const utimbuf times{1262304000, 1262304000};  // 2010-01-01 00:00:00 UTC
    ::utime(drive.Host("PCITEMP/order1.que").c_str(), &times);
    zip.OpenArchive("c:\\B1.zip");
    EXPECT_TRUE(zip.DeleteMember(zip.FindMember("order1.que")));
    EXPECT_TRUE(zip.AddFileAsMember("c:\\PCITEMP\\order1.que", -1));
    EXPECT_TRUE(zip.CloseArchive());
    EXPECT_FALSE(zip.IsArchiveOpen());

    EXPECT_EQ(kovtest::UnzipTestFailure(drive.Host("B1.zip")), "");
    const auto content = ReadZip(drive.Host("B1.zip"));
    ASSERT_TRUE(content.ok) << content.error;
    // The untouched members keep their order and the new one goes last. Its name is the drive path
    // without the drive and with slashes: c:\PCITEMP\order1.que becomes PCITEMP/order1.que.
    EXPECT_EQ(MemberNames(content), (std::vector<std::string>{"readme.txt", "charge1.que", "PCITEMP/order1.que"}));
    EXPECT_EQ(content.members[0].content, "read me");
    // A stored member stays stored, so the rewrite does not compress what it only carries over.
    EXPECT_TRUE(content.members[1].stored);
    EXPECT_EQ(content.members[2].content, "protected");
    EXPECT_FALSE(content.members[2].stored);

    // The time stamp was set in UTC, so the listing is asked for in UTC as well.
    const auto listing = kovtest::RunProgram("/usr/bin/env", {"unzip", "-Z", "-T", drive.Host("B1.zip")},
                                             {{"TZ", "UTC"}});
    EXPECT_NE(listing.out.find("20100101.000000 PCITEMP/order1.que"), std::string::npos) << listing.out;
}

// The delete succeeds by itself, yet the failed add after it makes the close fail, and the delete
// is dropped with it. Otherwise the archive would lose the member without getting its replacement.
TEST_F(ZipArchiveTest, AFailedAddKeepsTheDeletedMember) {
    const std::string before = drive.Read("B1.zip");
    zip.OpenArchive("c:\\B1.zip");
    EXPECT_TRUE(zip.DeleteMember(zip.FindMember("order1.que")));
    EXPECT_FALSE(zip.AddFileAsMember("c:\\PCITEMP\\missing.que", -1));
    EXPECT_FALSE(zip.CloseArchive());
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("B1.zip"), before));
}

TEST_F(ZipArchiveTest, AnAddReadFailureOrALockedFileKeepsTheArchive) {
    const std::string before = drive.Read("B1.zip");
    drive.Write("PCITEMP/order1.que", "protected");
    drive.Write("PCITEMP/charge1.que", "protected");
    platform.FailReadsOf("order1.que");
    // The first round fails through the injected read error on order1.que, the second through the
    // lock on charge1.que.
    for (const char* name : {"order1.que", "charge1.que"}) {
        kovtest::FileLock lock(drive.Host("PCITEMP/charge1.que"));
        zip.OpenArchive("c:\\B1.zip");
        EXPECT_TRUE(zip.DeleteMember(zip.FindMember(name)));
        // The member is read as the archive closes: a read error shows there.
        const bool added = zip.AddFileAsMember(std::string("c:\\PCITEMP\\") + name, -1);
        // The close stands on the left so that it runs even when the add was refused; the other
        // way round, && would skip it and leave the archive open for the next round.
        EXPECT_FALSE(zip.CloseArchive() && added) << name;
        EXPECT_TRUE(kovtest::SameBytes(drive.Read("B1.zip"), before));
    }
}

TEST_F(ZipArchiveTest, AFailedWriteOnCloseKeepsTheArchive) {
    // A folder of its own lets the test move the archive away while it is open, and count what is
    // left beside it.
    drive.Write("d/B1.zip", drive.Read("B1.zip"));
    drive.Write("PCITEMP/order1.que", "protected");
    const std::string before = drive.Read("d/B1.zip");
    zip.OpenArchive("c:\\d\\B1.zip");
    EXPECT_TRUE(zip.DeleteMember(zip.FindMember("order1.que")));
    EXPECT_TRUE(zip.AddFileAsMember("c:\\PCITEMP\\order1.que", -1));
    // The new archive cannot be written where the old one was.
    std::filesystem::rename(drive.Host("d"), drive.Host("moved"));
    EXPECT_FALSE(zip.CloseArchive());
    std::filesystem::rename(drive.Host("moved"), drive.Host("d"));
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("d/B1.zip"), before));
    // One entry means that only the archive is there, with no half-made new one next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.Host("d")), {}), 1);
}

TEST_F(ZipArchiveTest, AnArchiveThatCannotBeOpenedStaysAsItWas) {
    drive.Write("text.zip", "this is not an archive\r\n");
    const std::string whole = drive.Read("B1.zip");
    // A zip file has its directory at the end, so the first half has none.
    drive.Write("cut.zip", whole.substr(0, whole.size() / 2));
    drive.Write("ro.zip", whole);
    drive.SetReadOnly("ro.zip", true);
    drive.Write("held.zip", whole);
    drive.MakeFolder("folder.zip");
    kovtest::FileLock lock(drive.Host("held.zip"));

    for (const char* name : {"text.zip", "cut.zip", "ro.zip", "held.zip", "folder.zip", "missing.zip"}) {
        // The folder and the missing file have no content to compare, so they are not read.
        const bool existed = drive.Exists(name) && !std::filesystem::is_directory(drive.Host(name));
        const std::string before = existed ? drive.Read(name) : "";
        zip.OpenArchive(std::string("c:\\") + name);
        EXPECT_FALSE(zip.IsArchiveOpen()) << name;
        // After a failed open, searching and closing must still be possible and report failure.
        EXPECT_EQ(zip.FindMember("order1.que"), -1);
        EXPECT_FALSE(zip.CloseArchive());
        if (existed) {
            EXPECT_TRUE(kovtest::SameBytes(drive.Read(name), before)) << name;
        }
    }
    EXPECT_FALSE(drive.Exists("missing.zip"));
}

TEST_F(ZipArchiveTest, AnOpenArchiveIsHeldAgainstOtherPrograms) {
    zip.OpenArchive("c:\\B1.zip");
    ASSERT_TRUE(zip.IsArchiveOpen());
    // The temporary lock would be given up at the end of the statement; here it cannot be taken at
    // all while the archive is open.
    EXPECT_THROW(kovtest::FileLock(drive.Host("B1.zip")), std::runtime_error);
    zip.CloseArchive();
    EXPECT_NO_THROW(kovtest::FileLock(drive.Host("B1.zip")));
}

TEST_F(ZipArchiveTest, AMemberThatFailsToExtractLeavesNoFile) {
    // Kept out of PCITEMP, which must be empty when the test looks for leftovers.
    drive.Write("plain/order1.que", kQueue);
    const auto zipped = kovtest::RunProgram(
        "/usr/bin/env", {"zip", "-q", "-j", "-P", "secret", drive.Host("enc.zip"), drive.Host("plain/order1.que")});
    ASSERT_EQ(zipped.exitStatus, 0) << zipped.err;

    MakeZip(drive.Host("crc.zip"), {{"order1.que", kQueue, true}});
    std::string damaged = drive.Read("crc.zip");
    // The member is stored, so its content stands in the archive as it is and can be found there.
    // Changing one byte leaves the sizes and the directory sound, and just the check sum
    // disagrees.
    damaged[damaged.find(kQueue) + 100] = 'X';
    drive.Write("crc.zip", damaged);

    const std::pair<const char*, const char*> archives[] = {
        {"enc.zip", "encrypted"},
        {"crc.zip", "damaged: its content does not match its check sum"},
    };
    for (const auto& [name, why] : archives) {
        zip.OpenArchive(std::string("c:\\") + name);
        ASSERT_TRUE(zip.IsArchiveOpen()) << name;
        const int index = zip.FindMember("order1.que");
        ASSERT_GE(index, 0) << name;
        const kov::Extraction extraction = zip.ExtractMember(index, "c:\\PCITEMP\\order1.que", 65535);
        EXPECT_EQ(extraction.ending, kov::Extraction::Ending::NotExtracted) << name;
        EXPECT_EQ(extraction.why, why);
        zip.CloseArchive();
        EXPECT_TRUE(std::filesystem::is_empty(drive.Host("PCITEMP"))) << name;
    }

    // A disk that fills is a file error, as in every other write.
    platform.FailWritesAfter("order1.que", 100);
    zip.OpenArchive("c:\\B1.zip");
    // The disk is full after 100 of the 300 bytes, so a partial file exists when the error is
    // thrown, and it has to be gone afterwards.
    EXPECT_THROW(zip.ExtractMember(zip.FindMember("order1.que"), "c:\\PCITEMP\\order1.que", 64), kov::FileError);
    zip.CloseArchive();
    EXPECT_TRUE(std::filesystem::is_empty(drive.Host("PCITEMP")));
}

TEST_F(ZipArchiveTest, ExtractionLeavesAReadOnlyFileOfTheSameNameAlone) {
    drive.Write("PCITEMP/order1.que", "left over");
    drive.SetReadOnly("PCITEMP/order1.que", true);
    zip.OpenArchive("c:\\B1.zip");
    // A refusal like this comes back as a reason and is not thrown.
    EXPECT_EQ(zip.ExtractMember(zip.FindMember("order1.que"), "c:\\PCITEMP\\order1.que", 65535).why, "not written: read-only");
    zip.CloseArchive();
    EXPECT_EQ(drive.Read("PCITEMP/order1.que"), "left over");
}

TEST_F(ZipArchiveTest, Zip64AndStoredMembersAreReadAndTheArchiveRewrittenSoundly) {
    MakeZip(drive.Host("z64.zip"), {{"order1.que", kQueue, false, true}, {"other.txt", "other", true, true}});
    // Differs from the member, so the comparison below shows that extraction replaces a writable
    // file.
    drive.Write("PCITEMP/order1.que", "protected");
    zip.OpenArchive("c:\\z64.zip");
    ASSERT_TRUE(zip.IsArchiveOpen());
    EXPECT_TRUE(zip.ExtractMember(zip.FindMember("order1.que"), "c:\\PCITEMP\\order1.que", 65535).Done());
    EXPECT_TRUE(kovtest::SameBytes(drive.Read("PCITEMP/order1.que"), kQueue));
    EXPECT_TRUE(zip.DeleteMember(zip.FindMember("order1.que")));
    EXPECT_TRUE(zip.AddFileAsMember("c:\\PCITEMP\\order1.que", -1));
    EXPECT_TRUE(zip.CloseArchive());
    EXPECT_EQ(kovtest::UnzipTestFailure(drive.Host("z64.zip")), "");
    const auto content = ReadZip(drive.Host("z64.zip"));
    ASSERT_TRUE(content.ok) << content.error;
    EXPECT_EQ(MemberNames(content), (std::vector<std::string>{"other.txt", "PCITEMP/order1.que"}));
    EXPECT_EQ(content.members[0].content, "other");
    EXPECT_EQ(content.members[1].content, kQueue);
}

}  // namespace
