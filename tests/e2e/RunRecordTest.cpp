#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>

#include "platform/HostFiles.h"
#include "run/RunRecord.h"
#include "tests/support/FileAccess.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/QueueRecords.h"
#include "tests/support/RunSummaryLine.h"

namespace {

namespace fs = std::filesystem;

// The program run for real, its record and metrics read back by Python's
// json and prometheus_client's text parser and held to the fields the man
// page documents (tests/e2e/check_run_record.py).
class RunRecordTest : public kovtest::ProgramFixture {
protected:
    RunRecordTest() {
        fs::create_directory(textfiles);
        fs::permissions(textfiles, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
        kov::WritePrivateFile(settings, kov::ReadPrivateFile(settings) + "TextfileFolder=" + textfiles + "\n");
    }

    kovtest::ProgramResult AutoRun(const std::vector<std::string>& arguments) {
        return Run(arguments, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    }

    // The checker's lines ("status 0", "error WHERE | REASON", "metric NAME
    // VALUE"...); fails the test when the files break the documented format.
    // The system's own Python, where Debian's python3-prometheus-client is.
    std::vector<std::string> Checked() const {
        const auto checked = kovtest::RunProgram(
            "/usr/bin/python3", {KOV_RUN_RECORD_CHECK, KOV_MAN_PAGE, Record(), textfiles + "/" + kov::kTextfileName});
        EXPECT_EQ(checked.exitStatus, 0) << checked.err;
        std::vector<std::string> lines;
        std::istringstream out(checked.out);
        for (std::string line; std::getline(out, line);) lines.push_back(line);
        return lines;
    }

    static std::string Value(const std::vector<std::string>& lines, const std::string& name) {
        for (const std::string& line : lines)
            if (line.rfind(name + " ", 0) == 0) return line.substr(name.size() + 1);
        return "(none)";
    }

    std::string Record() const { return state + "/" + kov::kRunRecordName; }

    // The names in a folder: no temporary file may stay behind.
    static std::vector<std::string> Names(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        return names;
    }

    const std::string state = config.Host("state");
    const std::string textfiles = config.Host("prom");
};

// One drive, one run after another: the record of each tells that run, and
// the last success stays the clean first run's.
TEST_F(RunRecordTest, EachRunLeavesARecordAndMetricsThatTellItsOutcome) {
    const std::string queue = kovtest::CardRecord("4111111111111111") + kovtest::CardRecord("5500000000000004");
    // A name that is not UTF-8 (Latin-1 e acute) comes out as valid JSON.
    const std::string held = "bdrive/QU\xe9" "0001.QUE";
    struct Case {
        std::string name;
        std::function<std::shared_ptr<void>()> prepare;  // what it returns is held during the run
        std::vector<std::string> arguments;
        int status;
        std::vector<std::string> checked;  // lines the checker prints
    };
    const std::vector<Case> cases = {
        {"a clean run", [] { return nullptr; }, {"-AUTORUN"}, 0,
         {"status 0", "status_meaning all done", "scan null", "metric kov_pci_util_last_run_status 0",
          "metric kov_pci_util_last_run_errors 0"}},
        {"a queue file held by another program",
         [&] {
             drive.Write(held, queue);
             return std::make_shared<kovtest::FileLock>(drive.Host(held));
         },
         {"-AUTORUN"}, 5,
         {"status 5", "error c:\\bdrive\\QU\xc3\xa9" "0001.QUE | held by another program",
          "metric kov_pci_util_last_run_errors 1", "metric kov_pci_util_last_run_status 5"}},
        {"a file error that ends the run",
         [&] {
             drive.Write("bdrive/QU00000001.QUE", queue);
             drive.SetReadOnly("bdrive/QU00000001.QUE", true);
             return nullptr;
         },
         {"-AUTORUN"}, 1, {"status 1", "status_meaning a file error left a file undone", "metric kov_pci_util_last_run_status 1"}},
        {"clear card numbers found by the scan",
         [&] {
             drive.Write("bdrive/QU00000001.QUE", queue);
             return nullptr;
         },
         {"-VERIFY"}, 3,
         {"status 3", "scan 2", "metric kov_pci_util_last_run_clear_card_numbers 2",
          "metric kov_pci_util_last_run_status 3"}},
        {"settings the program refuses",
         [&] {
             std::string text = kov::ReadPrivateFile(settings);
             text.replace(text.find("=34567"), 6, "=3456a");
             kov::WritePrivateFile(settings, text);
             return nullptr;
         },
         {"-AUTORUN"}, 2,
         {"status 2", "error " + settings + " | settings file " + settings +
                          ": [CardFieldKeys] entry 3 must be exactly five decimal digits",
          "metric kov_pci_util_last_run_status 2"}},
    };
    std::string firstSuccess;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (fs::exists(drive.Host("bdrive"))) {
            for (const auto& entry : fs::directory_iterator(drive.Host("bdrive")))
                fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
            fs::remove_all(drive.Host("bdrive"));
        }
        drive.MakeFolder("bdrive");
        kovtest::ProgramResult result;
        {
            const std::shared_ptr<void> holding = c.prepare();
            result = AutoRun(c.arguments);
        }
        EXPECT_EQ(result.exitStatus, c.status) << result.err;
        EXPECT_EQ(result.err.find("could not be written"), std::string::npos) << result.err;
        const std::vector<std::string> checked = Checked();
        for (const std::string& line : c.checked)
            EXPECT_NE(std::find(checked.begin(), checked.end(), line), checked.end()) << line;
        if (firstSuccess.empty()) firstSuccess = Value(checked, "ended_unix");
        EXPECT_EQ(Value(checked, "last_success_unix"), firstSuccess);
        EXPECT_EQ(Value(checked, "metric kov_pci_util_last_success_timestamp_seconds"), firstSuccess);
        EXPECT_TRUE(kovtest::IsPrivateFile(Record()));
        EXPECT_EQ(fs::status(textfiles + "/" + kov::kTextfileName).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
        // Beside the record, the state folder holds the drive's run lock.
        std::vector<std::string> kept = Names(state);
        std::erase_if(kept, [](const std::string& name) {
            return std::regex_match(name, std::regex("drive-[0-9a-f]+-[0-9a-f]+\\.lock"));
        });
        EXPECT_EQ(kept, std::vector<std::string>{kov::kRunRecordName});
        EXPECT_EQ(Names(textfiles), std::vector<std::string>{kov::kTextfileName});
    }
}

// What cannot be written is named on standard error and costs the run its
// status 0; nothing is written through a link or into a folder others write.
TEST_F(RunRecordTest, AFileThatCannotBeWrittenIsSaidAndTheStatusIsFive) {
    const std::string elsewhere = config.Host("elsewhere");
    struct Case {
        std::string name;
        std::function<void()> spoil;
        std::string said;
        bool recordWritten;
    };
    // A state folder that cannot be used holds no run lock either.
    const auto stateFolderUnusable = [](const std::string& problem) {
        return "kov_pci_util: the run lock is kept on the drive only, which users who may write its root can "
               "remove: " + problem + "\nkov_pci_util: the run record could not be written: " + problem + "\n";
    };
    const std::vector<Case> cases = {
        {"the state folder is a link", [&] { fs::create_directory_symlink(elsewhere, state); },
         stateFolderUnusable("state folder " + state +
                             " is a symbolic link, which is never followed; name the folder itself"),
         false},
        {"others may write the state folder",
         [&] {
             fs::create_directory(state);
             fs::permissions(state, fs::perms::all);
         },
         stateFolderUnusable("state folder " + state + " may be written by group or others; chmod go-w " + state),
         false},
        {"the textfile folder is gone", [&] { fs::remove_all(textfiles); },
         "kov_pci_util: the metrics for node_exporter could not be written: textfile folder " + textfiles +
             " does not exist; create it, or name the folder its reader uses\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(state);
        fs::remove_all(elsewhere);
        fs::create_directory(elsewhere);
        c.spoil();
        const auto result = AutoRun({"-AUTORUN"});
        EXPECT_EQ(result.exitStatus, 5);
        EXPECT_EQ(kovtest::BeforeRunSummary(result.err), c.said);
        EXPECT_TRUE(Names(elsewhere).empty());
        EXPECT_EQ(fs::exists(Record()), c.recordWritten);
        if (c.recordWritten) {
            // The record tells the run's own status.
            const std::string record = kov::ReadPrivateFile(Record());
            EXPECT_NE(record.find("\"status\": 0,"), std::string::npos) << record;
        }
    }
}

}  // namespace
