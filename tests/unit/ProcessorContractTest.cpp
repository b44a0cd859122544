// What the three file processors promise alike, with no dialog: a file they
// cannot process is left whole, and a rewrite reaches the disk before it
// takes the file's place, so a crash at any moment leaves the file either as
// it was or completely processed.

#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "protect/DepositBatchRip.h"
#include "protect/ListFileProtection.h"
#include "protect/QueueFileProtection.h"
#include "platform/WorkCopy.h"
#include "tests/support/FaultyPlatform.h"
#include "tests/support/QueueRecords.h"
#include "tests/support/SameBytes.h"
#include "tests/support/TempDrive.h"

namespace {

using kovtest::FaultyPlatform;

// One row of the table the tests loop over. The processors take different arguments, so `run`
// gives them a common signature and the test bodies need to know nothing about which one they
// drive. `relative` is written with forward slashes for the test drive; `DrivePath` turns it into
// the path the processors are given.
struct Processor {
    const char* name;
    std::string relative;  // the file, relative to the drive root
    std::string content;   // a file the processor changes
    std::function<kov::ProcessResult(kov::Platform&, kov::KeyRotation&, const std::string&)> run;
    // Read by the disk-full fault alone. It has to be smaller than the rewritten file, or the
    // write would finish before the fault strikes. The queue rows hold 2000 records of 128 bytes,
    // 256000 in all, so 128000 is the middle; the deposit rewrite loses its bulk, hence the tiny
    // 5.
    std::size_t halfWay;  // a byte of the rewritten file half way through it
};

// A count of zero or less gives an empty string.
std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Built once, on the first call, and returned by reference, because the contents run to hundreds
// of kilobytes. A processor added as a row here is put through all the tests below, so its content
// must be something it really changes.
const std::vector<Processor>& Processors() {
    static const std::vector<Processor> processors = {
        {"queue", "bdrive/QU00000001.QUE", Repeated(kovtest::CardRecord("4111111111111111"), 2000),
         [](kov::Platform& platform, kov::KeyRotation& keys, const std::string& path) {
             return kov::ProtectQueueFile(platform, keys, path);
         },
         128000},
        {"deposit", "pos/deposits/C091030.001",
         "H1\r\nH2\r\n" + Repeated("D 4111111111111111 " + std::string(40, '9') + "\r\n", 3000) + "T\r\n",
         [](kov::Platform& platform, kov::KeyRotation&, const std::string& path) {
             // The deposit processor takes no keys, so that parameter stays unnamed. Errors handed
             // to the callback are dropped; the tests judge by the returned result and by what is
             // thrown.
             return kov::RipDepositBatch(platform, path, [](const kov::FileError&) {});
         },
         5},
        // A name as long as the file system takes leaves no room for "~".
        {"queue named at the file system's limit", "bdrive/QU" + std::string(249, '7') + ".QUE",
         Repeated(kovtest::CardRecord("4111111111111111"), 2000),
         [](kov::Platform& platform, kov::KeyRotation& keys, const std::string& path) {
             // The name is 2 + 249 + 4 = 255 characters long, so a "~" in front would make 256.
             // This row makes the work copy take some other name, which is why the tests ask for
             // that name and never build it themselves.
             return kov::ProtectQueueFile(platform, keys, path);
         },
         128000},
        {"list", "PCITEMP/Deposit.lst",
         Repeated("0001" + std::string(49, ' ') + "4111111111111111" + std::string(20, ' ') + "\r\n", 3000),
         [](kov::Platform& platform, kov::KeyRotation&, const std::string& path) {
             // A list line is 4 + 49 + 16 + 20 characters and a line end, 91 bytes, with the card
             // number at offset 53. 3000 of them make 273000 bytes, so the fault at 130000 falls a
             // little before the middle.
             return kov::ProtectListFile(platform, path);
         },
         130000},
    };
    return processors;
}

// For example, "pos/deposits/C091030.001" becomes "c:\pos\deposits\C091030.001".
std::string DrivePath(const std::string& relative) {
    std::string path = "c:\\" + relative;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// A drive of its own, seen through a platform that injects faults.
struct Machine {
    Machine() { keys.SetKeys(drive.Settings().cardFieldKeys); }

    // Goes through the fault-injecting platform, not the drive's own, so that faults take effect
    // and events are recorded.
    kov::ProcessResult Run(const Processor& processor) {
        return processor.run(platform, keys, DrivePath(processor.relative));
    }
    // Asks the program itself for the path and keeps what follows the last backslash. The faults
    // on the platform are armed with this bare name, while the recorded events carry the full
    // path.
    std::string WorkCopyName(const Processor& processor) {
        const std::string path = kov::WorkCopy::PathFor(platform, DrivePath(processor.relative));
        return path.substr(path.rfind('\\') + 1);
    }
    // The same file as the drive helper addresses it: the processor's folder, up to and including
    // its last slash, then the work copy's name. This relies on the work copy lying in the same
    // folder as the file.
    std::string WorkCopy(const Processor& processor) {
        return processor.relative.substr(0, processor.relative.rfind('/') + 1) + WorkCopyName(processor);
    }

    // Declared first because `platform` wraps the platform of this drive: members are built in
    // this order and destroyed in reverse, so the drive outlives its wrapper.
    kovtest::TempDrive drive;
    FaultyPlatform platform{drive.Platform()};
    kov::KeyRotation keys;
};

// The file as the processor makes it, from a clean run.
std::string Processed(const Processor& processor) {
    // A separate machine has its own key rotation, starting where the compared machine's starts.
    // With a shared one the queue file would be enciphered under later keys and the bytes would
    // differ.
    Machine clean;
    clean.drive.Write(processor.relative, processor.content);
    // An ASSERT cannot stand here, since it returns without a value and this function returns a
    // string.
    EXPECT_TRUE(clean.Run(processor).Done());
    return clean.drive.Read(processor.relative);
}

TEST(ProcessorContract, AFileThatCannotBeProcessedIsLeftWhole) {
    // The first two come back as a result that names the ending; the third leaves the processor as
    // a `kov::FileError`.
    enum class Outcome { CannotOpen, CannotCopy, Throws };
    struct Fault {
        const char* name;
        Outcome outcome;
        std::function<void(Machine&, const Processor&)> arrange;
        // True where the fault strikes while the work copy is being made, so that what exists of
        // it must be removed. False makes no statement about the work copy.
        bool halfMadeCopyGoes = false;
        const char* reason = "";  // why the processor says it could not open or copy
    };
    // Lives outside the table because the arranging lambdas capture it by reference and must leave
    // the lock in force after they return.
    std::unique_ptr<kovtest::FileLock> lock;
    const Fault faults[] = {
        {"missing", Outcome::CannotOpen,
         [](Machine& m, const Processor& p) { std::filesystem::remove(m.drive.Host(p.relative)); }, false,
         "not found"},
        {"held by another program", Outcome::CannotOpen,
         [&](Machine& m, const Processor& p) { lock = std::make_unique<kovtest::FileLock>(m.drive.Host(p.relative)); },
         false, "held by another program"},
        {"work copy held by another program", Outcome::CannotCopy,
         [&](Machine& m, const Processor& p) {
             // The file is created before it is locked, and under the very name the processor will
             // choose.
             m.drive.Write(m.WorkCopy(p), "held");
             lock = std::make_unique<kovtest::FileLock>(m.drive.Host(m.WorkCopy(p)));
         },
         false, "held by another program"},
        {"a read-only file in the work copy's place", Outcome::CannotCopy,
         [](Machine& m, const Processor& p) {
             m.drive.Write(m.WorkCopy(p), "left behind");
             m.drive.SetReadOnly(m.WorkCopy(p), true);
         },
         false, "read-only"},
        {"no room beyond the drive's reserve", Outcome::CannotCopy,
         [](Machine& m, const Processor&) { m.platform.SetFreeSpace({1 << 20, 1 << 30}); }, true,
         "not enough free space (needs 1 MB, 1 MB free, 52 MB kept in reserve)"},
        {"read-only", Outcome::Throws, [](Machine& m, const Processor& p) { m.drive.SetReadOnly(p.relative, true); }},
        {"disk full half way", Outcome::Throws,
         [](Machine& m, const Processor& p) { m.platform.FailWritesAfter(m.WorkCopyName(p), p.halfWay); },
         true},
        {"sync failing", Outcome::Throws,
         [](Machine& m, const Processor& p) { m.platform.FailSyncsOf(m.WorkCopyName(p)); }, true},
        {"replace failing", Outcome::Throws, [](Machine& m, const Processor&) { m.platform.FailReplaces(); }},
    };
    for (const Processor& processor : Processors()) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(processor.name) + ", " + fault.name);
            // A fresh drive, platform and key rotation for each pair of processor and fault, so no
            // fault or used key carries over to the next.
            Machine machine;
            machine.drive.Write(processor.relative, processor.content);
            fault.arrange(machine, processor);
            switch (fault.outcome) {
            case Outcome::CannotOpen:
            case Outcome::CannotCopy: {
                const kov::ProcessResult result = machine.Run(processor);
                EXPECT_EQ(result.ending, fault.outcome == Outcome::CannotOpen ? kov::ProcessResult::Ending::NotOpened
                                                                              : kov::ProcessResult::Ending::NoWorkCopy);
                // The reason is compared word for word and is the same for all the processors.
                EXPECT_EQ(result.why.Text(), fault.reason);
                break;
            }
            case Outcome::Throws: EXPECT_THROW(machine.Run(processor), kov::FileError); break;
            }
            // Released before the file is read back below. In the cases that took no lock this
            // does nothing.
            lock.reset();
            // A file that was never opened or copied must not move the rotation on. Where the
            // processor throws, it may already have taken keys by then, so nothing is asked of the
            // index.
            if (fault.outcome != Outcome::Throws) {
                EXPECT_EQ(machine.keys.index, 0) << "no key was taken";
            }
            // These cases end here: after the "missing" fault there is no original to compare
            // with.
            if (fault.outcome == Outcome::CannotOpen) {
                EXPECT_FALSE(machine.drive.Exists(machine.WorkCopy(processor))) << "no work copy is made";
                continue;
            }
            if (fault.halfMadeCopyGoes) {
                EXPECT_FALSE(machine.drive.Exists(machine.WorkCopy(processor))) << "a half-made work copy goes";
            }
            // Undoes what the "read-only" fault set; for the other faults the file did not carry
            // the mark.
            machine.drive.SetReadOnly(processor.relative, false);
            EXPECT_EQ(machine.drive.Read(processor.relative), processor.content);
        }
    }
}

TEST(ProcessorContract, TheWorkCopyIsSyncedBeforeItReplacesTheFile) {
    for (const Processor& processor : Processors()) {
        SCOPED_TRACE(processor.name);
        Machine machine;
        machine.drive.Write(processor.relative, processor.content);
        ASSERT_TRUE(machine.Run(processor).Done());
        // The full path, since that is what the recorded events hold. A replace is recorded under
        // the path of the work copy, not of the file it displaces.
        const std::string workCopy = kov::WorkCopy::PathFor(machine.platform, DrivePath(processor.relative));
        const auto& events = machine.platform.Events();
        // Positions in the event list, with -1 for "did not happen". Later events overwrite
        // earlier ones, so the last of each kind counts. Write, write, sync, replace gives 1, 2
        // and 3 and passes; a further write after the sync would give a `lastWrite` above
        // `lastSync` and fail.
        long lastSync = -1;
        long lastWrite = -1;
        long replace = -1;
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i].path != workCopy) continue;
            const long at = static_cast<long>(i);
            if (events[i].kind == FaultyPlatform::Event::Write) lastWrite = at;
            if (events[i].kind == FaultyPlatform::Event::Sync) lastSync = at;
            if (events[i].kind == FaultyPlatform::Event::Replace) replace = at;
        }
        // Stops here when there was no replace, as the order checks below would then have nothing
        // to compare with.
        ASSERT_NE(replace, -1);
        EXPECT_NE(lastSync, -1) << "the work copy was never synced";
        EXPECT_LT(lastWrite, lastSync) << "written after its sync";
        EXPECT_LT(lastSync, replace);
    }
}

TEST(ProcessorContract, ACrashAtAnyMomentLeavesTheOriginalOrTheWholeNewFile) {
    for (const Processor& processor : Processors()) {
        SCOPED_TRACE(processor.name);
        const std::string processed = Processed(processor);
        // If both states were equal, the check at the end would hold whatever the crash did.
        ASSERT_NE(processed, processor.content);
        // An undisturbed run tells how many writes, syncs and replaces there are to crash between.
        // The count fits the later machines because they start from the same content and keys.
        Machine counting;
        counting.drive.Write(processor.relative, processor.content);
        ASSERT_TRUE(counting.Run(processor).Done());
        const std::size_t moments = counting.platform.Events().size();
        // One write, one sync and one replace are the least a rewrite can do.
        ASSERT_GE(moments, 3u);
        // Both ends are included: 0 crashes before anything has reached the drive, and `moments`
        // after the last event. Three events would thus give four runs.
        for (std::size_t crashAt = 0; crashAt <= moments; ++crashAt) {
            SCOPED_TRACE("crash after " + std::to_string(crashAt) + " writes, syncs and replaces");
            Machine machine;
            machine.drive.Write(processor.relative, processor.content);
            machine.platform.CrashAfter(crashAt);
            // The crash may surface as a file error or pass unseen, and either will do: what
            // counts is the state of the disk. An exception of another type still fails the test.
            try {
                machine.Run(processor);
            } catch (const kov::FileError&) {
            }
            // Takes the drive back to what a power cut would leave. The platform knows files by
            // their drive paths, so the callback translates them to the host files to be changed.
            machine.platform.DropUnsyncedData([&](const std::string& path) { return machine.drive.HostOf(path); });
            const std::string after = machine.drive.Read(processor.relative);
            // Reports the size alone, because printing two files of this length would bury the
            // message.
            EXPECT_TRUE(after == processor.content || after == processed) << "a file of " << after.size() << " bytes";
        }
    }
}

// A rename reaches the disk with its folder, not with the file: a file
// processed before a power cut stays processed only if the processor synced
// the folder after putting the rewrite in place.
TEST(ProcessorContract, AFileProcessedBeforeACrashStaysProcessed) {
    for (const Processor& processor : Processors()) {
        SCOPED_TRACE(processor.name);
        const std::string processed = Processed(processor);
        Machine machine;
        machine.drive.Write(processor.relative, processor.content);
        ASSERT_TRUE(machine.Run(processor).Done());
        // Set after the run, with the number of events so far, so the crash comes when the
        // processor has finished and no step of its own is cut off.
        machine.platform.CrashAfter(machine.platform.Events().size());
        machine.platform.DropUnsyncedData([&](const std::string& path) { return machine.drive.HostOf(path); });
        EXPECT_TRUE(kovtest::SameBytes(machine.drive.Read(processor.relative), processed));
        // If the rename were lost, the work copy would be back under its own name.
        EXPECT_FALSE(machine.drive.Exists(machine.WorkCopy(processor)));
    }
}

}  // namespace
