#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string_view>

#include "tests/crash/ProcessedForms.h"
#include "tests/support/CardNumberScan.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDrive.h"
#include "tests/support/ZipTool.h"

namespace {

namespace fs = std::filesystem;
// Every file of a drive, by its path relative to the drive's root.
using Files = std::map<std::string, std::string>;
using Archives = std::map<std::string, kovtest::ZipContent>;

// Records and lines per file, times those of the small sample drive: queue
// files of one or two megabytes, archive members of up to one.
constexpr int kDriveScale = 1000;
constexpr std::string_view kProtectedMember = "PCITEMP/";

unsigned long EnvironmentNumber(const char* name, unsigned long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::stoul(value) : fallback;
}

bool IsArchive(const std::string& path) { return path.ends_with(".zip"); }

kovtest::FileKind KindOf(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.ends_with(".lst")) return kovtest::FileKind::ListFile;
    if (lower.starts_with("pos/deposits/")) return kovtest::FileKind::DepositBatch;
    return kovtest::FileKind::Queue;
}

std::string ReadHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string DescribeCardNumbers(const std::string& content) {
    const auto hits = kovtest::FindCardNumbers(content);
    if (hits.empty()) return "";
    return std::to_string(hits.size()) + " clear card numbers, the first " + hits.front().digits + " at byte " +
           std::to_string(hits.front().offset);
}

// Kills auto-runs on a larger sample drive after a change to the drive drawn
// at random: the nth write, sync, create, replace or delete of the run. After
// each kill every file and archive must be its original or its complete
// protected form; a chain of killed runs on a fresh drive ends with a run
// that must complete, leave exactly the files a run that was never killed
// leaves, and no clear card number anywhere. The kills are counted in
// changes, not in time, so a busy machine runs the same cases, only slower.
class CrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto built = kovtest::RunProgram(
            "/usr/bin/env", {KOV_SAMPLE_DRIVE_BUILDER, "--scale", std::to_string(kDriveScale), pristine.Root()});
        ASSERT_EQ(built.exitStatus, 0) << built.err;
        original = ReadFiles(pristine.Root());
        for (const auto& [path, content] : original)
            if (IsArchive(path)) originalArchives[path] = zipfile.Read(pristine.Host(path));
        settings = kovtest::WriteSettingsFile(config.Root(), drive.Root());
    }

    static Files ReadFiles(const std::string& root) {
        Files files;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_directory() && !entry.is_symlink()) continue;
            const std::string relative = fs::relative(entry.path(), root).string();
            files[relative] = entry.is_regular_file() && !entry.is_symlink() ? ReadHostFile(entry.path())
                                                                             : "(not a regular file)";
        }
        return files;
    }

    void ResetDrive() {
        for (const auto& entry : fs::directory_iterator(drive.Root())) fs::remove_all(entry.path());
        fs::copy(pristine.Root(), drive.Root(), fs::copy_options::recursive);
        checkedArchives.clear();
        for (const auto& [path, content] : originalArchives) checkedArchives[path] = {original.at(path), content};
    }

    std::map<std::string, std::string> Environment() const {
        return {{"KOV_PCI_SETTINGS", settings}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
    }
    // An auto-run killed after that many changes to the drive; 0 lets it
    // complete, and it then prints how many changes it made.
    kovtest::ProgramResult AutoRunKilledAfter(unsigned long changes) {
        return kovtest::RunProgram(KOV_KILLED_RUN_BINARY, {std::to_string(changes), "-AUTORUN"}, Environment());
    }
    kovtest::ProgramResult AutoRun() { return AutoRunKilledAfter(0); }

    // The members a complete run protects in an archive.
    std::set<std::string> TakenMembers(const std::string& archive) const {
        std::set<std::string> taken;
        for (const auto& member : referenceArchives.at(archive).members)
            if (member.name.starts_with(kProtectedMember)) taken.insert(member.name.substr(kProtectedMember.size()));
        return taken;
    }

    // Reads the archives that changed since they were last read, with
    // unzip -t and zipfile.
    void ReadChangedArchives(const Files& now) {
        for (auto& [path, checked] : checkedArchives) {
            const auto found = now.find(path);
            if (found == now.end() || found->second == checked.first) continue;
            EXPECT_EQ(kovtest::UnzipTestFailure(drive.Host(path)), "") << path;
            checked = {found->second, zipfile.Read(drive.Host(path))};
        }
    }

    // An archive that unzip and zipfile read soundly, in which each member a
    // run takes is either still there as it was, or gone and replaced at the
    // end by its complete protected form under PCITEMP/; all others as they
    // were, in their order. Complete: every member a run takes was replaced.
    void ExpectArchive(const std::string& path, bool complete) {
        SCOPED_TRACE(path);
        const kovtest::ZipContent& now = checkedArchives.at(path).second;
        ASSERT_TRUE(now.ok) << now.error;

        const kovtest::ZipContent& before = originalArchives.at(path);
        const std::set<std::string> taken = TakenMembers(path);
        std::set<std::string> replaced;
        std::vector<const kovtest::ZipMember*> kept;
        for (const kovtest::ZipMember& member : now.members) {
            if (!member.name.starts_with(kProtectedMember)) {
                EXPECT_TRUE(replaced.empty()) << member.name << " follows a protected member";
                kept.push_back(&member);
                continue;
            }
            const std::string name = member.name.substr(kProtectedMember.size());
            EXPECT_TRUE(replaced.insert(name).second) << member.name << " is there twice";
            EXPECT_TRUE(taken.count(name)) << member.name << " replaces no member a run takes";
            const auto source = std::find_if(before.members.begin(), before.members.end(),
                                             [&](const kovtest::ZipMember& m) { return m.name == name; });
            if (source == before.members.end()) continue;
            EXPECT_TRUE(forms.IsProcessedForm(path + ":" + name, KindOf(name), source->content, member.content))
                << member.name << " is not the complete protected form of " << name;
        }
        std::vector<const kovtest::ZipMember*> unreplaced;
        for (const kovtest::ZipMember& member : before.members)
            if (!replaced.count(member.name)) unreplaced.push_back(&member);
        EXPECT_EQ(kept.size(), unreplaced.size()) << "members lost or added";
        for (std::size_t i = 0; i < std::min(kept.size(), unreplaced.size()); ++i) {
            EXPECT_EQ(kept[i]->name, unreplaced[i]->name);
            EXPECT_TRUE(kept[i]->content == unreplaced[i]->content) << kept[i]->name << " changed";
        }
        if (complete) {
            EXPECT_EQ(replaced, taken) << "members left unprotected";
        }
    }

    void ExpectFile(const std::string& path, const std::string& content, bool complete) {
        const std::string& before = original.at(path);
        if (reference.at(path) == before) {
            EXPECT_TRUE(content == before) << path << " changed, though a run leaves it as it is";
            return;
        }
        const bool processed = forms.IsProcessedForm(path, KindOf(path), before, content);
        if (complete) {
            EXPECT_TRUE(processed) << path << " is not its complete protected form";
        } else {
            EXPECT_TRUE(processed || content == before) << path << " is neither its original nor its protected form";
        }
    }

    // Every file of the sample drive is still there, whole: its original or
    // its protected form. Complete: every file a run protects is protected.
    void ExpectWholeFiles(const Files& now, bool complete) {
        ReadChangedArchives(now);
        for (const auto& [path, content] : original) {
            const auto found = now.find(path);
            if (found == now.end()) {
                ADD_FAILURE() << path << " is gone";
            } else if (IsArchive(path)) {
                ExpectArchive(path, complete);
            } else {
                ExpectFile(path, found->second, complete);
            }
        }
    }

    // After a run that completed: the files a run that was never killed
    // leaves, no other, each complete, and no clear card number in any file
    // or archive member but those a run leaves as they are (files and members
    // its jobs do not take).
    void ExpectCleanedUp() {
        const Files now = ReadFiles(drive.Root());
        for (const auto& [path, content] : now)
            if (!reference.count(path)) ADD_FAILURE() << "left behind: " << path << " " << DescribeCardNumbers(content);
        for (const auto& [path, content] : reference)
            if (!now.count(path)) ADD_FAILURE() << path << " is gone";
        ExpectWholeFiles(now, true);
        for (const auto& [path, content] : now) {
            if (original.count(path) && reference.at(path) == original.at(path)) continue;
            EXPECT_EQ(DescribeCardNumbers(content), "") << path;
            if (!IsArchive(path)) continue;
            for (const kovtest::ZipMember& member : checkedArchives[path].second.members)
                if (member.name.starts_with(kProtectedMember)) {
                    EXPECT_EQ(DescribeCardNumbers(member.content), "") << path << ":" << member.name;
                }
        }
    }

    kovtest::TempDrive pristine;  // the sample drive as built, never run on
    kovtest::TempDrive drive;     // drive C: of the runs
    kovtest::TempDrive config;
    std::string settings;
    Files original;
    Archives originalArchives;
    Files reference;  // what a run that was never killed leaves
    Archives referenceArchives;
    kovtest::ProcessedForms forms;
    kovtest::ZipReader zipfile;
    // The archives read since the drive was reset, with the bytes they had.
    std::map<std::string, std::pair<std::string, kovtest::ZipContent>> checkedArchives;
};

TEST_F(CrashTest, AKilledRunLeavesEveryFileWholeAndTheNextRunFinishesTheJob) {
    const unsigned long seed = EnvironmentNumber("KOV_CRASH_SEED", std::random_device{}());
    const unsigned long wantedKills = EnvironmentNumber("KOV_CRASH_KILLS", 50);
    std::cout << "Crash test seed " << seed << " (KOV_CRASH_SEED=" << seed << " repeats it), " << wantedKills
              << " kills" << std::endl;
    RecordProperty("seed", std::to_string(seed));
    std::mt19937_64 random(seed);

    // The scan must see the card numbers of every kind of file.
    for (const char* path : {"bdrive/QU00000002.QUE", "pos/deposits/C091030.001"})
        EXPECT_NE(DescribeCardNumbers(original.at(path)), "") << path;
    EXPECT_NE(DescribeCardNumbers(originalArchives.at("bdrive/zback/RP1215.zip").members.at(0).content), "");

    // A run that is never killed: what every completed run must leave, and
    // how many changes it makes, over which the kills are spread.
    ResetDrive();
    const auto clean = AutoRun();
    ASSERT_EQ(clean.exitStatus, 0) << clean.err;
    const unsigned long changes = std::stoul(clean.out);
    reference = ReadFiles(drive.Root());
    ReadChangedArchives(reference);
    for (const auto& [path, checked] : checkedArchives) referenceArchives[path] = checked.second;
    ExpectCleanedUp();
    ASSERT_FALSE(HasFailure()) << "a run that was never killed must pass these checks";

    // Some kill points lie past the end of a run, so that chains end early too.
    std::uniform_int_distribution<unsigned long> killPoint(1, changes * 11 / 10);
    std::uniform_int_distribution<int> chainLength(1, 10);
    unsigned long kills = 0;
    int killsLeavingTemporaries = 0;  // work copies, archive copies, scratch files
    int completedRuns = 0;
    while (kills < wantedKills && !HasFailure()) {
        ResetDrive();
        const int chain = chainLength(random);
        for (int link = 1; link <= chain && kills < wantedKills && !HasFailure(); ++link) {
            const unsigned long killAfter = killPoint(random);
            const auto run = AutoRunKilledAfter(killAfter);
            if (!run.killed) {
                ASSERT_EQ(run.exitStatus, 0) << run.err;
                // A fresh drive gets the same run as the one counted above.
                ASSERT_TRUE(link > 1 || killAfter > changes) << "not killed after change " << killAfter;
                break;
            }
            ++kills;
            SCOPED_TRACE("kill " + std::to_string(kills) + ", run " + std::to_string(link) +
                         " on a fresh drive, after change " + std::to_string(killAfter));
            const Files now = ReadFiles(drive.Root());
            ExpectWholeFiles(now, false);
            if (std::any_of(now.begin(), now.end(), [&](const auto& file) { return !reference.count(file.first); }))
                ++killsLeavingTemporaries;
        }
        if (HasFailure()) break;
        SCOPED_TRACE("the run after kill " + std::to_string(kills));
        const auto next = AutoRun();
        ASSERT_EQ(next.exitStatus, 0) << next.err;
        ++completedRuns;
        ExpectCleanedUp();
    }
    std::cout << kills << " kills over the " << changes << " changes of a whole run, " << killsLeavingTemporaries
              << " of them leaving temporary files, " << completedRuns << " runs that completed after them"
              << std::endl;
}

}  // namespace
