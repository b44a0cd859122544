/*
 * Checks that the DDrive job refuses an archive whose central directory contradicts its local
 * headers. Each round builds a fresh archive, changes one directory byte, makes sure unzip still
 * accepts it, and then compares the log and the archive's bytes after the job.
 */
#include <fstream>
#include <iterator>

#include "jobs/ArchiveJobs.h"
#include "tests/support/JobFixture.h"
#include "tests/support/QueueRecords.h"
#include "tests/support/SameBytes.h"
#include "tests/support/ZipTool.h"

namespace {

using kovtest::CardRecord;
using kovtest::MakeZip;
using Lines = std::vector<std::string>;

using ArchiveHardeningTest = kovtest::JobFixture;

// The first member's entry in the central directory is changed at offset
// (from its signature) so that it no longer agrees with its local header,
// which unzip reads by.
void SpoilFirstDirectoryEntry(const std::string& hostPath, std::size_t offset) {
    std::string bytes;
    {
        // The inner scope closes the file before it is truncated and written again below.
        std::ifstream in(hostPath, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t entry = bytes.find("PK\x01\x02");
    ASSERT_NE(entry, std::string::npos);
    // XOR with a nonzero value changes the byte whatever it held; the fields are little-endian, so
    // it is their lowest byte.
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
        // The rounds share one fixture, so the lines of the round before must go.
        ClearLog();
        MakeZip(drive.Host("ddrive/B1.zip"), {{"readme.txt", "read me, read me, read me"}, {"order1.que", CardRecord("4111111111111111")}});
        SpoilFirstDirectoryEntry(drive.Host("ddrive/B1.zip"), c.offset);
        // If unzip already complained, the round would prove nothing about the comparison of the
        // two headers.
        ASSERT_EQ(kovtest::UnzipTestFailure(drive.Host("ddrive/B1.zip")), "");
        const std::string before = drive.Read("ddrive/B1.zip");

        kov::ProcessDDriveJob(context);
        // The archive counts although it failed, while its order1.que is neither logged nor
        // counted.
        EXPECT_EQ(LogLines(), (Lines{
                                  "DDrive Processing Start: ",
                                  "Processing Archive c:\\ddrive\\B1.zip",
                                  "ERROR Processing Archive c:\\ddrive\\B1.zip",
                                  "DDrive Processing Complete Archives: 1 Files 0 ",
                              }));
        EXPECT_TRUE(kovtest::SameBytes(drive.Read("ddrive/B1.zip"), before));
    }
}

}  // namespace
