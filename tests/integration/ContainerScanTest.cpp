// The scan reads files by what they hold: ZIP archives of any name, archives
// inside archives, gzip streams, members packed by other methods; and stops
// where an archive goes too deep or inflates like a bomb, saying so. The
// containers are made by Python's zipfile, gzip and tarfile.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/HostFiles.h"

#include "tests/support/FaultyPlatform.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDrive.h"
#include "verify/VerifyScan.h"

namespace {

// Each container in the folder cont, each with the card number 4111111111111111
// planted after "pan ".
const char* const kMakeContainers = R"PY(
import gzip, io, sys, tarfile, zipfile
folder = sys.argv[1]
card = b"pan 4111111111111111\r\n"

def zip_bytes(members, method=zipfile.ZIP_DEFLATED):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", method) as z:
        for name, content in members:
            z.writestr(name, content)
    return out.getvalue()

def write(name, content):
    with open(folder + "/" + name, "wb") as f:
        f.write(content)

write("report.docx", zip_bytes([("[Content_Types].xml", b"<Types/>"), ("word/document.xml", card)]))
write("ORDERS.bak", zip_bytes([("ORDERS.TXT", card)]))
write("setup.exe", b"MZ stub before the archive\n" * 40)
with zipfile.ZipFile(folder + "/setup.exe", "a", zipfile.ZIP_DEFLATED) as z:
    z.writestr("readme.txt", card)
write("outer.zip", zip_bytes([("inner.zip", zip_bytes([("card.txt", card)]))]))
l4 = zip_bytes([("card.txt", card)])
write("deep.zip", zip_bytes([("l2.zip", zip_bytes([("l3.zip", zip_bytes([("l4.zip", l4)]))]))]))
write("notes.txt.gz", gzip.compress(card))
write("joined.gz", gzip.compress(b"first member\r\n") + gzip.compress(card))
tar = io.BytesIO()
with tarfile.open(fileobj=tar, mode="w") as t:
    info = tarfile.TarInfo("card.txt")
    info.size = len(card)
    t.addfile(info, io.BytesIO(card))
write("backup.tgz", gzip.compress(tar.getvalue()))
write("logs.zip", zip_bytes([("day1.log.gz", gzip.compress(card))]))
write("packed.zip", zip_bytes([("bzip2.txt", card)], zipfile.ZIP_BZIP2))
write("lzma.zip", zip_bytes([("lzma.txt", card)], zipfile.ZIP_LZMA))
write("broken.zip", zip_bytes([("inner.zip", b"PK\x03\x04 not an archive, " + card)]))
write("zeros.gz", gzip.compress(card + bytes(70 << 20)))
write("bomb.zip", zip_bytes([("zeros.txt", bytes(70 << 20))]))

# Each fixture read back by the tools that made it.
for name in ("report.docx", "ORDERS.bak", "setup.exe", "outer.zip", "deep.zip", "logs.zip", "packed.zip", "lzma.zip",
             "broken.zip"):
    with zipfile.ZipFile(folder + "/" + name) as z:
        assert z.testzip() is None, name
assert gzip.decompress(open(folder + "/joined.gz", "rb").read()).endswith(card)
assert gzip.decompress(open(folder + "/notes.txt.gz", "rb").read()) == card
with tarfile.open(folder + "/backup.tgz") as t:
    assert t.extractfile("card.txt").read() == card
)PY";

struct Case {
    // The file's name in the folder cont; the name of the test is derived from it too.
    std::string name;
    // Where the number is found, as the screen report says it; empty for not found.
    std::string foundIn;
    // Why (part of) it is not read; empty when it is read whole.
    std::string notRead;
    // The reason's code in the JSON report.
    std::string code;
    // How the screen line begins. Cases that leave it out get this text; broken.zip sets its own,
    // as an archive that cannot be opened is announced differently.
    std::string heading = "NOT SCANNED ";
};

// The scan runs once for the whole suite and its two outputs are kept in static members. Each case
// only searches them, so the cases do not depend on their order.
class ContainerScanTest : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        drive_ = new kovtest::TempDrive;
        drive_->MakeFolder("cont");
        // After -c, Python passes the folder as sys.argv[1]. The script ends with checks of its
        // own, so a container that came out wrong gives a nonzero status and stops the setup here.
        const auto made = kovtest::RunProgram("/usr/bin/env", {"python3", "-c", kMakeContainers, drive_->Host("cont")});
        ASSERT_EQ(made.exitStatus, 0) << made.err;
        kovtest::FaultyPlatform platform(drive_->Platform());
        // The temporary drive is the only one the scan gets to see.
        platform.SetDrives({{"C:\\", kov::DriveType::Fixed}});
        // Beside the state folder, off the scanned drive.
        const std::string reportPath = drive_->Settings().stateFolder + ".report.jsonl";
        std::string failure;
        // The report is created as a new file before the scan starts; the scan then fills it while
        // the screen lines gather in the platform's output.
        kov::VerifyReport report(platform, kov::CreateNewPrivateFile(reportPath, failure));
        ASSERT_EQ(failure, "");
        kov::RunVerifyScan(platform, kov::ScanScope::FixedDrives, report, drive_->Settings().stateFolder);
        output_ = new std::string(platform.Output());
        std::ifstream in(reportPath);
        machine_ = new std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void TearDownTestSuite() {
        // Deleting a null pointer does nothing, so this also holds when the setup stopped before
        // the outputs were made.
        delete output_;
        delete machine_;
        delete drive_;
    }

    static bool Says(const std::string& text) { return output_->find(text) != std::string::npos; }
    // Whether the JSON report lists the file as not read whole, with the code.
    static bool ReportsUnread(const std::string& name, const std::string& code) {
        // The report has one JSON object to a line. File and code must be found on the same line,
        // or the code of another file could pass for this one's.
        std::istringstream lines(*machine_);
        for (std::string line; std::getline(lines, line);) {
            // The four backslashes are two in the text searched for, which is how JSON writes one.
            // The quote and comma after the name keep a longer name from matching.
            if (line.find("\"kind\":\"unreadable\",\"file\":\"c:\\\\cont\\\\" + name + "\",") != std::string::npos &&
                line.find(",\"code\":\"" + code + "\",") != std::string::npos)
                return true;
        }
        return false;
    }

    static kovtest::TempDrive* drive_;
    static std::string* output_;
    static std::string* machine_;
};

kovtest::TempDrive* ContainerScanTest::drive_ = nullptr;
std::string* ContainerScanTest::output_ = nullptr;
std::string* ContainerScanTest::machine_ = nullptr;

TEST_P(ContainerScanTest, FindsThePlantedNumberWhereItIsOrSaysWhyNot) {
    const Case& c = GetParam();
    const std::string file = "c:\\cont\\" + c.name;
    if (c.foundIn.empty()) {
        // The text ends with the file's name, so a find in any member of the file would also match
        // and fail the case.
        EXPECT_FALSE(Says("CLEAR CARD NUMBER 411111******1111 (Visa) in " + file)) << *output_;
    } else {
        // The line break at the end fixes the whole position: without it, byte 4 would also match
        // byte 41.
        EXPECT_TRUE(Says("CLEAR CARD NUMBER 411111******1111 (Visa) in " + file + c.foundIn + "\n"))
            << *output_;
    }
    if (c.notRead.empty()) {
        // Neither kind of notice may appear for a file that is expected to be read whole.
        EXPECT_FALSE(Says("NOT SCANNED " + file)) << *output_;
        EXPECT_FALSE(Says("ARCHIVE NOT OPENED " + file)) << *output_;
    } else {
        // A file can be both found in and not fully read: broken.zip and zeros.gz pass through
        // both checks with text to look for.
        EXPECT_TRUE(Says(c.heading + file + c.notRead)) << *output_;
        EXPECT_TRUE(ReportsUnread(c.name, c.code)) << *machine_;
    }
}

// Positions count from 0 in the unpacked member. The number follows the 4 bytes of \"pan \", hence
// byte 4. In joined.gz the first stream adds 14 bytes, giving 18; in backup.tgz the tar header
// adds 512, giving 516; in broken.zip 21 bytes come first, giving 25. The member zeros.txt of
// bomb.zip holds only zero bytes, so there is no number to find.
INSTANTIATE_TEST_SUITE_P(
    Containers, ContainerScanTest,
    ::testing::Values(
        Case{"report.docx", ", member word/document.xml at byte 4", "", ""},
        Case{"ORDERS.bak", ", member ORDERS.TXT at byte 4", "", ""},
        Case{"setup.exe", ", member readme.txt at byte 4", "", ""},
        Case{"outer.zip", ", member inner.zip > card.txt at byte 4", "", ""},
        Case{"deep.zip", "", ", member l2.zip > l3.zip > l4.zip: too deep: an archive inside 3 others is not opened\n",
             "too_deep"},
        Case{"notes.txt.gz", ", member notes.txt at byte 4", "", ""},
        Case{"joined.gz", ", member joined at byte 18", "", ""},
        Case{"backup.tgz", ", member backup.tar at byte 516", "", ""},
        Case{"logs.zip", ", member day1.log.gz > day1.log at byte 4", "", ""},
        Case{"packed.zip", ", member bzip2.txt at byte 4", "", ""},
        Case{"lzma.zip", "", ", member lzma.txt: packed by a method this program cannot unpack (LZMA)\n",
             "unsupported_method"},
        Case{"broken.zip", ", member inner.zip at byte 25",
             ", member inner.zip: not a readable ZIP archive: Not a zip archive; its members were not read, its "
             "bytes were searched as they are\n",
             "damaged", "ARCHIVE NOT OPENED "},
        Case{"zeros.gz", ", member zeros at byte 4", ", member zeros: likely a gzip bomb (65 MB from 1 MB packed)\n",
             "too_large"},
        Case{"bomb.zip", "", ", member zeros.txt: likely a ZIP bomb (70 MB from 1 MB packed)\n", "too_large"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so notes.txt.gz becomes
        // notes_txt_gz. Names that differ only in other characters would collide. The cast is
        // needed because isalnum is undefined for negative values.
        for (const char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
