/*
 * Starts the settings tool as a separate process and checks its exit status, its two output
 * streams and what it leaves on disk. The fixture gives each test a good settings file, whose text
 * is kept in valid. The tests spoil that text with Replace, or spoil the folders around it, then
 * call Tool and compare. The larger tests are tables whose cases share one drive and one settings
 * folder, so each round must first put back or overwrite what the round before it changed. Cases
 * built on mapped drives, links or POSIX modes are added only where the host has no drive letters
 * of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>

#include "platform/HostFiles.h"
#include "platform/HostPlatform.h"
#include "tests/support/FileAccess.h"
#include "tests/support/ProgramFixture.h"

namespace {

namespace fs = std::filesystem;

// Changes the first match only, and returns the text as it came when there is no match. A case
// whose pattern no longer fits the file then runs on the valid text and fails at its expected
// message, not here.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// kov_pci_settings started for real on a valid settings file, with drive C:
// holding its pos folder.
class SettingsToolTest : public kovtest::ProgramFixture {
protected:
    // Its output with the line ends of POSIX, where Windows writes CR LF.
    kovtest::ProgramResult Tool(const std::vector<std::string>& arguments, const std::string& settingsPath) {
        auto result = kovtest::RunProgram(KOV_PCI_SETTINGS_BINARY, arguments, {{"KOV_PCI_SETTINGS", settingsPath}});
        for (std::string* text : {&result.out, &result.err}) std::erase(*text, '\r');
        return result;
    }
    kovtest::ProgramResult Tool(const std::vector<std::string>& arguments) { return Tool(arguments, settings); }

    // The names in the settings folder, to see that nothing was added.
    std::vector<std::string> ConfigNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(config.Root())) names.push_back(entry.path().filename().string());
        // directory_iterator promises no order, so two listings can be compared only once they are
        // sorted.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Neither a key nor a password hash of the file may ever be printed.
    void ExpectNoSecret(const kovtest::ProgramResult& result) const {
        // The keys come from the test settings and not from the file, so the check also works
        // after a case has spoiled or removed the file.
        for (const std::string& key : kovtest::TestSettings(drive.Root()).cardFieldKeys) {
            EXPECT_EQ(result.out.find(key), std::string::npos) << result.out;
            EXPECT_EQ(result.err.find(key), std::string::npos) << result.err;
        }
        // Every encoded hash begins with this mark, so it also catches one that was cut short at
        // its end. The tool's own messages say argon2id without the dollar signs and do not trip
        // it.
        EXPECT_EQ(result.out.find("$argon2id$"), std::string::npos) << result.out;
        EXPECT_EQ(result.err.find("$argon2id$"), std::string::npos) << result.err;
    }

    // Read while the fixture is being constructed. That works because the base class is
    // constructed first and has written the file by then; a base that wrote it in SetUp would be
    // too late.
    const std::string valid = kov::ReadPrivateFile(settings);
};

// A refusal has four parts, checked for each case: status 2, the reason and the usage on standard
// error, nothing on standard output, and the file and its folder as they were.
TEST_F(SettingsToolTest, CommandLinesOutsideTheDocumentedFormsAreRefusedAndWriteNothing) {
    struct Case {
        std::vector<std::string> arguments;
        std::string named;
    };
    // The position of an option matters: --file belongs before the command, so "show --file
    // other.ini" is refused as an option show does not have, and --help counts only when it stands
    // alone.
    const std::vector<Case> cases = {
        {{}, "no command given"},
        {{"init", "--forse"}, "init has no option --forse"},
        {{"init", "--force", "again"}, "init: unexpected argument again"},
        {{"show", "--kyes"}, "show has no option --kyes"},
        {{"show", "everything"}, "show: unexpected argument everything"},
        {{"check", "--keys"}, "check has no option --keys"},
        {{"set-password"}, "set-password needs 1|2"},
        {{"set-password", "1", "2"}, "set-password: unexpected argument 2"},
        {{"map-drive", "C"}, "map-drive needs LETTER FOLDER"},
        {{"shwo"}, "unknown command shwo"},
        {{"--keys"}, "unknown option --keys"},
        {{"--help", "show"}, "unknown option --help"},
        {{"--file"}, "--file needs the path of a settings file"},
        {{"show", "--file", "other.ini"}, "show has no option --file"},
    };
    // Listed once before the loop, so a file left behind by one case also fails the cases after
    // it.
    const std::vector<std::string> names = ConfigNames();
    for (const Case& c : cases) {
        const auto result = Tool(c.arguments);
        // The first case has no arguments at all, and reading element 0 of an empty vector would
        // be undefined.
        const std::string shown = c.arguments.empty() ? "" : c.arguments[0];
        EXPECT_EQ(result.exitStatus, 2) << shown;
        // The line end is part of the text looked for, so the message must stop there: "unknown
        // command shwo" with anything more behind it would not match.
        EXPECT_NE(result.err.find("kov_pci_settings: " + c.named + "\n"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("usage: kov_pci_settings"), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_EQ(kov::ReadPrivateFile(settings), valid) << shown;
        EXPECT_EQ(ConfigNames(), names) << shown;
    }
}

TEST_F(SettingsToolTest, HelpAndVersionNeedNoSettingsFile) {
    // Only a path, at which no file is made. Both options must work without it, and the last check
    // sees that they did not create it either.
    const std::string none = config.Host("none.ini");
    for (const char* help : {"--help", "-h"}) {
        const auto result = Tool({help}, none);
        EXPECT_EQ(result.exitStatus, 0) << help << result.err;
        // rfind with position 0 can match only at the start, so this asks whether the output
        // begins with the usage line.
        EXPECT_EQ(result.out.rfind("usage: kov_pci_settings [--file PATH] COMMAND\n", 0), 0u) << result.out;
        // The line end and two spaces in front tie each command to the start of its own help line;
        // the word inside another sentence does not count.
        for (const char* command : {"\n  init ", "\n  set-password ", "\n  map-drive ", "\n  show ", "\n  check "})
            EXPECT_NE(result.out.find(command), std::string::npos) << command;
        EXPECT_EQ(result.err, "");
    }
    const auto version = Tool({"--version"}, none);
    EXPECT_EQ(version.exitStatus, 0) << version.err;
    // The whole output must match. The day is two characters wide and may be padded with a space,
    // so day 5 has two spaces before it.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("kov_pci_settings release " KOV_PCI_UTIL_VERSION
                                                         ", Software Version \\w{3} [ \\d]\\d \\d{4} "
                                                         "\\d\\d:\\d\\d:\\d\\d\n")))
        << version.out;
    EXPECT_EQ(version.err, "");
    EXPECT_FALSE(kov::HostFileExists(none));
}

// The ground for the problem tests below: the unspoiled file gives status 0, so a status 2 there
// comes from what the case spoiled.
TEST_F(SettingsToolTest, CheckPassesTheSettingsTheProgramTakes) {
    const auto result = Tool({"check"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(std::regex_match(result.out, std::regex("settings OK\n"))) << result.out;
    EXPECT_EQ(result.err, "");
}

// Each problem is one line with what to do about it, then the count.
TEST_F(SettingsToolTest, CheckNamesEveryProblemWithItsFixAndNeverASecret) {
    const std::string hash1 = kovtest::TestSettings(drive.Root()).logonPasswordHashes[0];
    const std::string hash2 = kovtest::TestSettings(drive.Root()).logonPasswordHashes[1];
    // The text is built while the table is filled, but written only when the loop calls spoil,
    // after the reset. The inner lambda keeps its own copy, as the argument is gone by then.
    const auto write = [this](const std::string& text) { return [this, text] { kov::WritePrivateFile(settings, text); }; };
    struct Case {
        std::string name;
        std::function<void()> spoil;
        std::vector<std::string> said;  // on standard error
        // Counted apart from said, because several texts may belong to one line: the case with no
        // settings file looks for two pieces of a single problem.
        int problems = 1;
    };
    // The damaged hash keeps its first 40 characters, so a check of the opening mark alone would
    // pass it. In the case with two problems key 3 grows to six digits and password 2 becomes x,
    // which must give two lines and the verdict "2 problems".
    std::vector<Case> cases = {
        {"a password that is not a hash", write(Replace(valid, "2=" + hash2, "2=Other2")),
         {"[LogonPasswords] entry 2 is not an argon2id password hash: set it again with kov_pci_settings "
          "set-password 2\n"}},
        {"a damaged hash", write(Replace(valid, hash2, hash2.substr(0, 40))),
         {"[LogonPasswords] entry 2 is not an argon2id password hash"}},
        {"a password not set", write(Replace(valid, "1=" + hash1 + "\n", "")),
         {"[LogonPasswords] entry 1 is missing: set it with kov_pci_settings set-password 1\n"}},
        {"an invalid key", write(Replace(valid, "=34567", "=3456a")),
         {"[CardFieldKeys] entry 3 must be exactly five decimal digits: put it back from your copy of the keys"}},
        {"two problems", write(Replace(Replace(valid, "=34567", "=345678"), "2=" + hash2, "2=x")),
         {"[CardFieldKeys] entry 3 must be exactly five decimal digits",
          "[LogonPasswords] entry 2 is not an argon2id password hash"},
         2},
        {"a file others may read", [this] { kovtest::LetEverybodyRead(settings); }, {settings + " may be read or written by"}},
        {"no settings file", [this] { fs::remove(settings); },
         {"cannot open " + settings + ": ", ": create it with kov_pci_settings init\n"}},
        {"no c:\\pos", [this] { fs::remove(drive.Host("pos")); }, {" holds no folder pos, so kov_pci_util finds none"}},
    };
    if (!kov::HostHasDriveLetters()) {
        cases.push_back({"drive C not mapped", write(Replace(valid, "[drives]\nC=" + drive.Root() + "\n", "")),
                         {"[drives] entry C is missing: drive C holds the POS folders: map it with "
                          "kov_pci_settings map-drive C FOLDER\n"}});
        cases.push_back({"a drive folder that is gone", write(Replace(valid, "C=" + drive.Root(), "C=" + drive.Root() + "/gone")),
                         {"[drives] entry C names a folder that does not exist: create it or mount the POS drive "
                          "there"}});
        cases.push_back({"c:\\pos a link",
                         [this] {
                             // remove takes away only an empty folder, which the reset has just
                             // made. The link leads to a folder that exists, so it is refused for
                             // being a link and not for leading nowhere.
                             fs::remove(drive.Host("pos"));
                             fs::create_directory_symlink(config.Root(), drive.Host("pos"));
                         },
                         {"c:\\pos is a link in drive C: (" + drive.Root() + "); kov_pci_util never follows one"}});
        // The lambdas below copy this string, since it ends with this block and they run later, in
        // the loop.
        const std::string state = config.Host("state");
        cases.push_back({"a state folder others may write",
                         [state] {
                             fs::create_directory(state);
                             // The mode is set in a second step because the umask may take bits
                             // away when the folder is created.
                             fs::permissions(state, fs::perms::all);
                         },
                         {"state folder " + state + " may be written by group or others; chmod go-w " + state + "\n"}});
        cases.push_back({"a state folder that is a link", [this, state] { fs::create_directory_symlink(config.Root(), state); },
                         {"state folder " + state + " is a symbolic link, which is never followed; name the folder "
                          "itself\n"}});
        // A missing state folder is no problem by itself: the loop removes it before every case
        // and the other cases do not count it. Here its parent is missing too, so it cannot be
        // made.
        cases.push_back({"a state folder that cannot be made",
                         write(Replace(valid, "StateFolder=" + state, "StateFolder=" + state + "/gone/state")),
                         {"state folder " + state + "/gone/state does not exist and cannot be made in " + state +
                          "/gone; create it: mkdir -m 700 " + state + "/gone/state\n"}});
        cases.push_back({"a state folder not named from the root", write(Replace(valid, "StateFolder=" + state, "StateFolder=state")),
                         {"[monitoring] entry StateFolder must name a folder from the root: name it in full, or "
                          "remove the entry\n"}});
        // Added without a section header, so the entry falls into the last section of the valid
        // text, which must be the one that holds StateFolder.
        cases.push_back({"a textfile folder that does not exist", write(valid + "TextfileFolder=" + state + "/prom\n"),
                         {"textfile folder " + state + "/prom does not exist; create it, or name the folder its reader uses\n"}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all does not follow a link. That matters after the case where state is a link to
        // the settings folder, as only the link goes and not the folder's contents.
        fs::remove_all(config.Host("state"));
        // This must bring back the private mode as well as the text, since one case opens the file
        // to everybody and another removes it.
        kov::WritePrivateFile(settings, valid);
        // Takes away an empty folder or a link and is content when there is neither. Without it
        // the pos left by the link case would still be a link.
        fs::remove(drive.Host("pos"));
        drive.MakeFolder("pos");
        c.spoil();
        const auto result = Tool({"check"});
        EXPECT_EQ(result.exitStatus, 2);
        for (const std::string& text : c.said) EXPECT_NE(result.err.find(text), std::string::npos) << text;
        const std::regex problemLine("kov_pci_settings: [^\n]+\n");
        // Each match uses up exactly one line end. With the count of line ends below equal to the
        // same number, standard error can hold nothing but problem lines.
        EXPECT_EQ(std::distance(std::sregex_iterator(result.err.begin(), result.err.end(), problemLine), {}), c.problems)
            << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), c.problems) << result.err;
        const std::string verdict = c.problems == 1 ? "1 problem" : std::to_string(c.problems) + " problems";
        EXPECT_TRUE(std::regex_match(result.out, std::regex(verdict + "\n"))) << result.out;
        ExpectNoSecret(result);
    }
}

// show says "set" only for what the program takes.
TEST_F(SettingsToolTest, ShowTellsWhatTheProgramRefuses) {
    const std::string hash2 = kovtest::TestSettings(drive.Root()).logonPasswordHashes[1];
    struct Case {
        std::string name;
        std::string text;
        std::string shown;
    };
    // A leading line end ties the expected text to the start of a line, and a text of several
    // lines also fixes their order and that nothing stands between them.
    std::vector<Case> cases = {
        {"a valid file", valid, "card field key 5: set\nlogon password 1: set\nlogon password 2: set\n"},
        {"a password that is not a hash", Replace(valid, "2=" + hash2, "2=Other2"), "logon password 2: invalid\n"},
        {"an invalid key", Replace(valid, "=34567", "=3456a"), "card field key 3: invalid\n"},
        {"the default free space reserve", valid, "\nfree space reserve: 5% of the drive, at most 256 MiB\n"},
        {"a free space reserve", valid + "[run]\nFreeSpaceReserve=512\n", "\nfree space reserve: 512 MiB\n"},
        {"a free space reserve that is no number", valid + "[run]\nFreeSpaceReserve=lots\n",
         "\nfree space reserve: lots (invalid)\n"},
    };
    if (!kov::HostHasDriveLetters()) {
        cases.push_back({"a mapped drive", valid, "\ndrive C: " + drive.Root() + "\ncard field key 1: set\n"});
        cases.push_back({"drive C not mapped", Replace(valid, "[drives]\nC=" + drive.Root() + "\n", ""),
                         "\ndrive C: not mapped\n"});
        cases.push_back({"a drive folder that is gone", Replace(valid, "C=" + drive.Root(), "C=" + drive.Root() + "/gone"),
                         "\ndrive C: " + drive.Root() + "/gone (invalid)\n"});
        cases.push_back({"the state folder and no textfile folder", valid,
                         "\nstate folder: " + config.Host("state") + "\ntextfile folder: not set\n"});
        cases.push_back({"a textfile folder", valid + "TextfileFolder=/var/lib/prometheus/node-exporter\n",
                         "\ntextfile folder: /var/lib/prometheus/node-exporter\n"});
        cases.push_back({"a state folder not named from the root",
                         Replace(valid, "StateFolder=" + config.Host("state"), "StateFolder=state"),
                         "\nstate folder: state (invalid)\n"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kov::WritePrivateFile(settings, c.text);
        const auto result = Tool({"show"});
        // show succeeds even when it marks an entry invalid; on the same spoiled file check ends
        // with 2.
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_NE(result.out.find(c.shown), std::string::npos) << result.out;
        ExpectNoSecret(result);
        EXPECT_EQ(kov::ReadPrivateFile(settings), c.text);
    }
}

TEST_F(SettingsToolTest, InitForceKeepsTheOldFileAsAPrivateDatedBackup) {
    const auto result = Tool({"init", "--force"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    std::smatch kept;
    // ASSERT, because the checks below use the captured path and would run on an empty one without
    // a match.
    ASSERT_TRUE(std::regex_search(result.out, kept, std::regex("^kept the old file as (.*\\.\\d{4}-\\d\\d-\\d\\dT\\d{6}\\.bak)\n")))
        << result.out;
    const std::string backup = kept[1];
    EXPECT_EQ(fs::path(backup).parent_path(), fs::path(settings).parent_path());
    EXPECT_EQ(fs::path(backup).filename().string().rfind("settings.ini.", 0), 0u) << backup;
    EXPECT_NE(result.out.find("created " + settings + " with five new card field keys\n"), std::string::npos);
    // The backup holds the old keys and password hashes, so it needs the same protection as the
    // file itself.
    EXPECT_TRUE(kovtest::IsPrivateFile(backup));
    EXPECT_EQ(kov::ReadPrivateFile(backup), valid);
    EXPECT_TRUE(kovtest::IsPrivateFile(settings));
    // init makes new keys but no passwords; those have to be set again afterwards.
    EXPECT_EQ(kov::ReadPrivateFile(settings).find("[LogonPasswords]"), std::string::npos);
}

// A file the tool cannot keep a copy of is not replaced: its keys would be lost.
TEST_F(SettingsToolTest, InitForceReplacesNoFileItCannotKeep) {
    kovtest::LetEverybodyRead(settings);
    const std::vector<std::string> names = ConfigNames();
    const auto result = Tool({"init", "--force"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find(settings + " may be read or written by"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    // Neither a backup nor a partly written new file may be left behind by the refusal.
    EXPECT_EQ(ConfigNames(), names);
}

// Linux only: on Windows the settings folder is made on first use, and the
// drive letters are the machine's own.
TEST_F(SettingsToolTest, FoldersThatDoNotExistAreNamedWithWhatToDo) {
    if (kov::HostHasDriveLetters()) GTEST_SKIP() << "the settings folder is made on first use; nothing is mapped";
    const std::string missing = config.Host("kov");
    const auto init = Tool({"init"}, missing + "/settings.ini");
    EXPECT_EQ(init.exitStatus, 2);
    EXPECT_NE(init.err.find("kov_pci_settings: folder " + missing + " does not exist"), std::string::npos) << init.err;
    // The folder is named in the message but not made, although its parent exists.
    EXPECT_FALSE(fs::exists(missing));

    const auto map = Tool({"map-drive", "C", drive.Root() + "/srv"});
    EXPECT_EQ(map.exitStatus, 2);
    EXPECT_NE(map.err.find(drive.Root() + "/srv does not exist: create it or mount the POS drive there first"),
              std::string::npos)
        << map.err;
    // The refused folder must not have reached the file, so the old mapping of C still stands.
    EXPECT_EQ(kov::ReadPrivateFile(settings), valid);
}

}  // namespace
