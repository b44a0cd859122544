/*
 * Starts the main program and the settings tool as real processes and checks that they agree on
 * the settings file: the program takes what the tool writes, and refuses a file open to others.
 * Run uses the fixture's own file, while tests that need a file elsewhere call RunProgram with
 * their own environment.
 */
#include <gtest/gtest.h>

#include <regex>

#include "platform/HostPlatform.h"
#include "tests/support/FileAccess.h"
#include "tests/support/ProgramFixture.h"

namespace {

using kovtest::RunProgram;

using StartupTest = kovtest::ProgramFixture;

TEST_F(StartupTest, NoSwitchWritesOneZeroTotalsBlockAndEnds) {
    const auto result = Run({});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // The match covers the whole log, so a second block or any other line fails it. Lines end in
    // CR LF on every host.
    const std::regex expected(
        "\\d{8} \\d\\d:\\d\\d:\\d\\d ={64}\r\n"
        "\\d{8} \\d\\d:\\d\\d:\\d\\d ToTal Archives Processed 0\tTotal Files Processed 0\r\n");
    EXPECT_TRUE(std::regex_match(drive.Read("pos/KOV_PCI.LOG"), expected)) << drive.Read("pos/KOV_PCI.LOG");
}

TEST_F(StartupTest, RefusesASettingsFileOthersCanRead) {
    kovtest::LetEverybodyRead(settings);
    const auto result = Run({"-AUTORUN"});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find(settings), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("may be read or written by"), std::string::npos) << result.err;
    // The settings are judged before the log is opened, so a refused start leaves no log.
    EXPECT_FALSE(drive.Exists("pos/KOV_PCI.LOG"));
}

// The order counts: init creates the file that the later commands change, and the program runs
// last, on what the tool alone has written.
TEST_F(StartupTest, SettingsToolWritesAFileTheProgramAccepts) {
    const std::string path = config.Host("made.ini");
    const std::map<std::string, std::string> env{{"KOV_PCI_SETTINGS", path}};
    EXPECT_EQ(RunProgram(KOV_PCI_SETTINGS_BINARY, {"init"}, env).exitStatus, 0);
    // Where the host has its own drive letters there is nothing to map, and the command is refused
    // with 2.
    EXPECT_EQ(RunProgram(KOV_PCI_SETTINGS_BINARY, {"map-drive", "c", drive.Root()}, env).exitStatus,
              kov::HostHasDriveLetters() ? 2 : 0);
    // An empty line is not taken as a password. The next command must still succeed on the same
    // file.
    EXPECT_EQ(RunProgram(KOV_PCI_SETTINGS_BINARY, {"set-password", "1"}, env, "\n").exitStatus, 2);
    EXPECT_EQ(RunProgram(KOV_PCI_SETTINGS_BINARY, {"set-password", "1"}, env, "First\n").exitStatus, 0);
    EXPECT_EQ(RunProgram(KOV_PCI_SETTINGS_BINARY, {"set-password", "2"}, env, "Second\n").exitStatus, 0);

    EXPECT_TRUE(kovtest::IsPrivateFile(path));
    const auto shown = RunProgram(KOV_PCI_SETTINGS_BINARY, {"show"}, env);
    EXPECT_NE(shown.out.find("card field key 5: set"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("logon password 2: set"), std::string::npos) << shown.out;
    EXPECT_EQ(shown.out.find("argon2"), std::string::npos);
    const auto keys = RunProgram(KOV_PCI_SETTINGS_BINARY, {"show", "--keys"}, env);
    // Output comes straight from RunProgram here, so a CR before the line end has to be allowed.
    EXPECT_TRUE(std::regex_search(keys.out, std::regex("card field key 1: \\d{5}\r?\n"))) << keys.out;

    const auto run = RunProgram(KOV_PCI_UTIL_BINARY, {}, {{"KOV_PCI_SETTINGS", path}, {"STATE_DIRECTORY", config.Host("state")}});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// Windows passes the environment in UTF-16, as it does the command line:
// both programs find their settings in a folder whose name the ANSI code
// page cannot show.
TEST_F(StartupTest, BothProgramsTakeASettingsPathBeyondAscii) {
    // The UTF-8 bytes are spelled out, so the name does not depend on how the compiler reads this
    // source.
    const std::string folder = "Kasse-\xC3\xBC\xE4\xB8\xAD";  // Kasse-ü中
    config.MakeFolder(folder);
    const std::string path = kovtest::WriteSettingsFile(config.Host(folder), drive.Root());
    const std::map<std::string, std::string> env{{"KOV_PCI_SETTINGS", path}, {"DISPLAY", ""}};

    const auto shown = RunProgram(KOV_PCI_SETTINGS_BINARY, {"show"}, env);
    EXPECT_EQ(shown.exitStatus, 0) << shown.err;
    // The path must come back in the same bytes it was passed in.
    EXPECT_NE(shown.out.find("settings file " + path), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("card field key 5: set"), std::string::npos) << shown.out;
    const auto run = RunProgram(KOV_PCI_UTIL_BINARY, {"-AUTORUN"}, env);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(drive.Exists("pos/KOV_PCI.LOG"));
}

}  // namespace
