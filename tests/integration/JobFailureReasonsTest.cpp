// Why a job could not protect a file reaches the activity log, in the line
// just before the job's own error line, and the run's problems.

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "jobs/PlainFolderJobs.h"
#include "tests/support/JobFixture.h"
#include "tests/support/QueueRecords.h"

namespace {

using Lines = std::vector<std::string>;

using JobFailureReasonsTest = kovtest::JobFixture;

// Each case starts from one good QU1.QUE, lets arrange put an obstacle in its way, runs the queue
// job once and compares the whole log, so a stray or misplaced line fails too.
TEST_F(JobFailureReasonsTest, TheQueueJobSaysWhyItLeftAFile) {
    struct Case {
        const char* name;
        std::function<void(const kovtest::TempDrive&)> arrange;
        Lines lines;  // after the file's own line
        // Selects both the expected log and the counter: a refused file gets no "Processing File"
        // line and lands in counters.skipped, a failed one in counters.errors.
        bool skipped;  // refused, rather than taken and failed on
        const char* reason;
    };
    // Declared outside the table because the first case's lambda fills it by reference, and the
    // lock has to outlive that call to be in force while the job runs.
    std::unique_ptr<kovtest::FileLock> held;
    const std::string file = "c:\\bdrive\\QU1.QUE";
    const Case cases[] = {
        {"held by another program",
         [&](const kovtest::TempDrive& d) { held = std::make_unique<kovtest::FileLock>(d.Host("bdrive/QU1.QUE")); },
         {"ERROR File Not Opened, held by another program: QU1.QUE in c:\\bdrive\\QU1.QUE",
          "ERROR Encryption Failed on File: QU1.QUE in c:\\bdrive\\QU1.QUE"},
         false, "held by another program"},
        {"a pipe in the file's place",
         [](const kovtest::TempDrive& d) {
             // mkfifo fails on a path that exists, so the file written by the loop has to go
             // first.
             std::filesystem::remove(d.Host("bdrive/QU1.QUE"));
             ASSERT_EQ(::mkfifo(d.Host("bdrive/QU1.QUE").c_str(), 0600), 0);
         },
         {"ERROR File Not Opened, not a plain file: QU1.QUE in c:\\bdrive\\QU1.QUE",
          "ERROR Encryption Failed on File: QU1.QUE in c:\\bdrive\\QU1.QUE"},
         false, "not a plain file"},
        {"a read-only work copy in the way",
         [](const kovtest::TempDrive& d) {
             // The log names the work copy here, but the recorded problem must still name QU1.QUE,
             // as the check on where shows.
             d.Write("bdrive/~QU1.QUE", "left by an earlier run");
             d.SetReadOnly("bdrive/~QU1.QUE", true);
         },
         {"ERROR Work Copy Not Made, read-only: ~QU1.QUE in c:\\bdrive\\~QU1.QUE",
          "ERROR Encryption Failed on File: QU1.QUE in c:\\bdrive\\QU1.QUE"},
         false, "read-only"},
        {"a link in the file's place",
         [](const kovtest::TempDrive& d) {
             // QU2.QUE is never created, so the link dangles; the job has to report the link
             // itself, not a missing target.
             std::filesystem::remove(d.Host("bdrive/QU1.QUE"));
             std::filesystem::create_symlink(d.Host("bdrive/QU2.QUE"), d.Host("bdrive/QU1.QUE"));
         },
         {"ERROR File Is a Link, Not Followed: QU1.QUE in c:\\bdrive\\QU1.QUE"}, true, "a link, not followed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the pipe, read-only copy or link of the case before, which would otherwise spoil
        // the next one.
        std::filesystem::remove_all(drive.Host("bdrive"));
        ClearLog();
        counters = {};
        drive.Write("bdrive/QU1.QUE", kovtest::CardRecord("4111111111111111"));
        c.arrange(drive);
        kov::ProcessBDriveQueJob(context);
        held.reset();

        Lines expected{"BDrive QUE File Processing Start: "};
        // The link case therefore expects three lines and the others five, while the closing count
        // is 1 either way.
        if (!c.skipped) expected.push_back("Processing File QU1.QUE ");
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        expected.push_back("BDrive QUE Processing Complete: Files: 1");
        EXPECT_EQ(LogLines(), expected);
        const auto& problems = c.skipped ? counters.skipped : counters.errors;
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].where, file);
        EXPECT_EQ(problems[0].reason, c.reason);
        // The other list must stay empty, so that no file is counted as both skipped and failed.
        EXPECT_EQ((c.skipped ? counters.errors : counters.skipped).size(), 0u);
    }
}

}  // namespace
