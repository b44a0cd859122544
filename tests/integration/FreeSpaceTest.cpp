// One file or member too large for the drive, or built to fill it, must not
// stop the night: it is left with an error line and the run goes on. The
// drive here is a real small file system (a tmpfs of its own), so the free
// space is what the system reports.

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "jobs/ArchiveJobs.h"
#include "log/EscapedName.h"
#include "platform/DryRunPlatform.h"
#include "platform/posix/PosixPlatform.h"
#include "protect/QueueRecord.h"
#include "run/Run.h"
#include "tests/support/FaultyPlatform.h"
#include "tests/support/QueueRecords.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDrive.h"
#include "tests/support/Tmpfs.h"

namespace {

namespace fs = std::filesystem;
using kov::ExitStatus;
using Lines = std::vector<std::string>;

constexpr std::uintmax_t kMiB = 1 << 20;
constexpr const char* kDriveSize = "48m";

// Writes c:\ddrive\B0001.zip holding order1.que: size bytes of zeros,
// deflated, streamed so that no test holds the member; stated, when given,
// is written as its uncompressed size in both headers instead.
void WriteZerosArchive(const std::string& root, std::uintmax_t size, std::optional<std::uintmax_t> stated = {}) {
    const char* script = R"(
import os, struct, sys, zipfile
path, size, stated = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
os.makedirs(os.path.dirname(path), exist_ok=True)
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    info = zipfile.ZipInfo('order1.que', (2009, 10, 30, 15, 57, 6))
    info.compress_type = zipfile.ZIP_DEFLATED
    with z.open(info, 'w') as member:
        chunk = bytes(1 << 20)
        left = size
        while left:
            member.write(chunk[:min(left, len(chunk))])
            left -= min(left, len(chunk))
if stated >= 0:
    data = bytearray(open(path, 'rb').read())
    struct.pack_into('<I', data, 22, stated)
    central = data.rfind(b'PK\x01\x02')
    struct.pack_into('<I', data, central + 24, stated)
    open(path, 'wb').write(data)
)";
    const kovtest::ProgramResult made =
        kovtest::RunProgram("/usr/bin/env", {"python3", "-c", script, root + "/ddrive/B0001.zip", std::to_string(size),
                                        stated ? std::to_string(*stated) : "-1"});
    ASSERT_EQ(made.exitStatus, 0) << made.err;
}

// A tmpfs of kDriveSize mapped as drive C:, and beside it the folder that
// holds the program's state folder.
class SmallDrive {
public:
    SmallDrive() { fs::create_directories(StateParent()); }
    ~SmallDrive() { fs::remove_all(StateParent()); }
    // The program makes its state folder, private, on first use.
    std::string StateFolder() const { return StateParent() + "/state"; }
    bool Mounted() const { return tmpfs_.Mounted(); }
    std::string Host(const std::string& relative) const { return (fs::path(Root()) / relative).string(); }
    std::string Root() const { return tmpfs_.Root(); }
    void Clear() const {
        for (const auto& entry : fs::directory_iterator(Root())) fs::remove_all(entry.path());
    }
    void Write(const std::string& relative, const std::string& content) const {
        fs::create_directories(fs::path(Host(relative)).parent_path());
        std::ofstream(Host(relative), std::ios::binary) << content;
    }

private:
    std::string StateParent() const { return Root() + "_state"; }

    kovtest::Tmpfs tmpfs_{"kov_small", kDriveSize};
};

class FreeSpaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!small.Mounted()) GTEST_SKIP() << "no tmpfs could be mounted here (needs root and mount rights)";
    }

    // The automatic run over the small drive, really or dry; the log's lines
    // without their time stamps.
    kov::Outcome AutoRun(bool dry, Lines& lines) {
        kov::DriveMap drives;
        drives.Map('C', small.Root());
        kov::PosixPlatform real(drives);
        kovtest::FaultyPlatform platform(real);
        if (lieAboutSpace) platform.SetFreeSpace({std::int64_t{1} << 40, std::int64_t{1} << 41});
        platform.SetNow(kov::LocalTime{2026, 12, 15, 9, 30, 5, 1797327005});
        std::optional<kov::DryRunPlatform> dryRun;
        if (dry) dryRun.emplace(platform, kov::kScratchFolder, kov::kActivityLog, small.StateFolder(), kov::EscapedName);
        kov::Platform& used = dry ? static_cast<kov::Platform&>(*dryRun) : platform;
        kov::ActivityLog log(used);
        kov::KeyRotation keys;
        keys.SetKeys(kovtest::TestSettings(small.Root()).cardFieldKeys);
        kov::RunCounters counters;
        kov::JobContext context{used, log, keys, counters, [](const kov::FileError&) {}};
        const kov::Outcome outcome = kov::Run(context).AutoRunUnattended();
        std::string text = platform.Output();
        if (!dry) {
            std::ifstream in(small.Host("pos/KOV_PCI.LOG"), std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        lines.clear();
        for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start + 18, end - start - 18));
        return outcome;
    }

    SmallDrive small;
    bool lieAboutSpace = false;
};

bool HasLine(const Lines& lines, const std::string& start, const std::string& end) {
    for (const std::string& line : lines)
        if (line.size() >= start.size() + end.size() && line.compare(0, start.size(), start) == 0 &&
            line.compare(line.size() - end.size(), end.size(), end) == 0)
            return true;
    return false;
}

TEST_F(FreeSpaceTest, WhatTheDriveCannotHoldIsLeftWithAnErrorLineAndTheRunGoesOn) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string lineStart, lineEnd;
        const char* left;  // the file that must stay as it was
    };
    const Case cases[] = {
        {"a sparse 8 GiB queue file",
         [&] {
             small.Write("bdrive/QU00000050.QUE", "");
             fs::resize_file(small.Host("bdrive/QU00000050.QUE"), 8ull << 30);
         },
         "ERROR File Left for the Next Run, not enough free space (needs 8192 MB, ",
         " MB kept in reserve): QU00000050.QUE in c:\\bdrive\\QU00000050.QUE", "bdrive/QU00000050.QUE"},
        {"a member larger than the free space", [&] { WriteZerosArchive(small.Root(), 60 * kMiB); },
         "ERROR Member Left for the Next Run, not enough free space (needs 60 MB, ",
         " MB kept in reserve): order1.que in c:\\ddrive\\B0001.zip", "ddrive/B0001.zip"},
        {"a 1 GiB bomb", [&] { WriteZerosArchive(small.Root(), 1024 * kMiB); },
         "ERROR Member Not Extracted, likely a ZIP bomb (1024 MB from 1 MB packed): order1.que in c:\\ddrive\\B0001.zip",
         "", "ddrive/B0001.zip"},
        {"a member longer than its stated size", [&] { WriteZerosArchive(small.Root(), 100000, 1000); },
         "ERROR Member Not Extracted, damaged: it holds more than its stated size: order1.que in c:\\ddrive\\B0001.zip",
         "", "ddrive/B0001.zip"},
    };
    const std::string clearOrder = kovtest::CardRecord("4111111111111111");
    for (const Case& c : cases) {
        small.Clear();
        small.Write("pos/placeholder", "");
        c.arrange();
        const auto sizeBefore = fs::file_size(small.Host(c.left));
        small.Write("rundir/order.QUE", clearOrder);
        // The dry run first: it changes nothing, so the real run meets the same drive.
        for (const bool dry : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (dry ? ", dry run" : ""));
            Lines lines;
            const kov::Outcome outcome = AutoRun(dry, lines);

            EXPECT_TRUE(HasLine(lines, c.lineStart, c.lineEnd)) << ::testing::PrintToString(lines);
            EXPECT_EQ(outcome.status, ExitStatus::SomethingLeftUndone);
            EXPECT_EQ(outcome.errors.size(), 1u);
            EXPECT_TRUE(HasLine(lines, "RunDir Processing Complete: Files: 1", ""));
            EXPECT_TRUE(HasLine(lines, "[AutoRun Processing End]", ""));
            EXPECT_EQ(fs::file_size(small.Host(c.left)), sizeBefore);
            const std::string order = [&] {
                std::ifstream in(small.Host("rundir/order.QUE"), std::ios::binary);
                return std::string(std::istreambuf_iterator<char>(in), {});
            }();
            EXPECT_EQ(order[kov::queue_record::kKeyLetter], dry ? ' ' : 'a') << "the job after it ran";
            EXPECT_FALSE(fs::exists(small.Host("bdrive/~QU00000050.QUE")));
            EXPECT_TRUE(!fs::exists(small.Host("PCITEMP")) || fs::is_empty(small.Host("PCITEMP")));
        }
    }
}

// The room is looked at before; a disk that fills all the same while a
// member is unpacked ends the run, as any full disk does, and leaves no
// partial file.
TEST_F(FreeSpaceTest, ADiskThatFillsAllTheSameEndsTheRun) {
    lieAboutSpace = true;
    small.Write("pos/placeholder", "");
    WriteZerosArchive(small.Root(), 60 * kMiB);
    Lines lines;
    const kov::Outcome outcome = AutoRun(false, lines);
    EXPECT_EQ(outcome.status, ExitStatus::FileError);
    EXPECT_FALSE(HasLine(lines, "[AutoRun Processing End]", ""));
    EXPECT_TRUE(fs::is_empty(small.Host("PCITEMP")));
}

}  // namespace
