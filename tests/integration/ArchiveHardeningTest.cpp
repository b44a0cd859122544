#include <fstream>
#include <iterator>

#include "jobs/ArchiveJobs.h"
#include "tests/support/JobFixture.h"
#include "tests/support/QueueRecords.h"
#include "tests/support/ZipTool.h"

namespace {

using kovtest::CardRecord;
using kovtest::MakeZip;
using kovtest::MemberNames;
using kovtest::ReadZip;
using Lines = std::vector<std::string>;

const std::vector<std::string> kCards{"4111111111111111", "5500000000000004", "6011000990139424"};

class ArchiveHardeningTest : public kovtest::JobFixture {
protected:
    kovtest::ZipContent Zip(const std::string& relative) {
        EXPECT_EQ(kovtest::UnzipTestFailure(drive.Host(relative)), "") << relative;
        const auto content = ReadZip(drive.Host(relative));
        EXPECT_TRUE(content.ok) << relative << ": " << content.error;
        return content;
    }
    static void ExpectNoClearCard(const kovtest::ZipContent& zip) {
        for (const auto& member : zip.members)
            for (const std::string& card : kCards)
                EXPECT_EQ(member.content.find(card), std::string::npos) << member.name << " holds " << card;
    }
};

TEST_F(ArchiveHardeningTest, AProtectedCopyFromAnEarlierRunGivesWayToTheNewOne) {
    MakeZip(drive.Host("ddrive/B1.zip"),
            {{"PCITEMP/order1.que", "an earlier protected copy"},
             {"readme.txt", "read me"},
             {"order1.que", CardRecord(kCards[0])}});
    kov::ProcessDDriveJob(context);
    EXPECT_EQ(LogLines(), (Lines{
                              "DDrive Processing Start: ",
                              "Processing Archive c:\\ddrive\\B1.zip",
                              "Processing File order1.que",
                              "DDrive Processing Complete Archives: 1 Files 1 ",
                          }));
    const auto zip = Zip("ddrive/B1.zip");
    ASSERT_EQ(MemberNames(zip), (Lines{"readme.txt", "PCITEMP/order1.que"}));
    EXPECT_EQ(zip.members[0].content, "read me");
    EXPECT_EQ(zip.members[1].content.at(121), 'a');
    ExpectNoClearCard(zip);
}

// Every copy of a name is protected, a copy a round; the archive keeps one
// protected member per name, the copy that came last, as other tools read it.
TEST_F(ArchiveHardeningTest, EveryCopyOfADuplicatedNameIsProtected) {
    MakeZip(drive.Host("ddrive/B1.zip"), {{"order1.que", CardRecord(kCards[0])},
                                          {"readme.txt", "read me"},
                                          {"order1.que", CardRecord(kCards[1])},
                                          {"ORDER1.QUE", CardRecord(kCards[2])}});
    kov::ProcessDDriveJob(context);
    EXPECT_EQ(LogLines(), (Lines{
                              "DDrive Processing Start: ",
                              "Processing Archive c:\\ddrive\\B1.zip",
                              "Processing File order1.que",
                              "Processing File order1.que",
                              "Processing File ORDER1.QUE",
                              "DDrive Processing Complete Archives: 1 Files 3 ",
                          }));
    const auto zip = Zip("ddrive/B1.zip");
    ASSERT_EQ(MemberNames(zip), (Lines{"readme.txt", "PCITEMP/ORDER1.QUE"}));
    EXPECT_EQ(zip.members[1].content.at(121), 'c');
    ExpectNoClearCard(zip);

    const std::string after = drive.Read("ddrive/B1.zip");
    ClearLog();
    kov::ProcessDDriveJob(context);
    EXPECT_EQ(LogLines(), (Lines{"DDrive Processing Start: ", "Processing Archive c:\\ddrive\\B1.zip",
                                 "DDrive Processing Complete Archives: 1 Files 0 "}));
    EXPECT_EQ(drive.Read("ddrive/B1.zip"), after);
}

// The first member's entry in the central directory is changed at offset
// (from its signature) so that it no longer agrees with its local header,
// which unzip reads by.
void SpoilFirstDirectoryEntry(const std::string& hostPath, std::size_t offset) {
    std::string bytes;
    {
        std::ifstream in(hostPath, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t entry = bytes.find("PK\x01\x02");
    ASSERT_NE(entry, std::string::npos);
    bytes[entry + offset] = static_cast<char>(bytes[entry + offset] ^ 0x5A);
    std::ofstream(hostPath, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(ArchiveHardeningTest, AnArchiveWhoseDirectoryDisagreesWithItsLocalHeadersIsReportedAndLeftAsItWas) {
    struct Case {
        const char* field;
        std::size_t offset;
    };
    for (const Case c : {Case{"CRC", 16}, Case{"compressed size", 20}, Case{"uncompressed size", 24}}) {
        SCOPED_TRACE(c.field);
        ClearLog();
        MakeZip(drive.Host("ddrive/B1.zip"),
                {{"readme.txt", "read me, read me, read me"}, {"order1.que", CardRecord(kCards[0])}});
        SpoilFirstDirectoryEntry(drive.Host("ddrive/B1.zip"), c.offset);
        ASSERT_EQ(kovtest::UnzipTestFailure(drive.Host("ddrive/B1.zip")), "");
        const std::string before = drive.Read("ddrive/B1.zip");

        kov::ProcessDDriveJob(context);
        EXPECT_EQ(LogLines(), (Lines{
                                  "DDrive Processing Start: ",
                                  "Processing Archive c:\\ddrive\\B1.zip",
                                  "ERROR Processing Archive c:\\ddrive\\B1.zip",
                                  "DDrive Processing Complete Archives: 1 Files 0 ",
                              }));
        EXPECT_EQ(drive.Read("ddrive/B1.zip"), before);
    }
}

}  // namespace
