/*
 * Checks which files LoadSettings refuses because of their type, owner, permissions or repeated
 * entries, and that WritePrivateFile does not follow symbolic links. The fixture leaves a valid
 * settings file in a temporary folder, and each test spoils one thing about it. Refusal turns the
 * outcome into text, so the tests can check both the reason and that no value leaks into it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "settings/Settings.h"
#include "platform/HostFiles.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDrive.h"

namespace {

// The message LoadSettings refuses the file with; empty when it took it.
std::string Refusal(const std::string& path) {
    // Only SettingsError counts as a refusal. Another exception passes through and fails the test,
    // also from the async call, where get() rethrows it.
    try {
        kov::LoadSettings(path);
        return "";
    } catch (const kov::SettingsError& error) {
        return error.what();
    }
}

class SettingsHardeningTest : public ::testing::Test {
protected:
    // Must stay first: members are initialized in declaration order, and path and valid both use
    // the folder.
    kovtest::TempDrive folder;
    const std::string path = folder.Host("settings.ini");
    // The text of a valid settings file, left at path.
    const std::string valid = kov::ReadPrivateFile(kovtest::WriteSettingsFile(folder.Root(), folder.Root()));
};

TEST_F(SettingsHardeningTest, APipeIsRefusedWithoutWaitingForAWriter) {
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until a writer opens it, so the load runs on its
    // own thread, where a hang can be timed.
    auto refusal = std::async(std::launch::async, Refusal, path);
    // After a timeout the reader has to be released, or get() would block forever. Opening and
    // closing the write end does that, and O_NONBLOCK makes the open fail instead of hanging if no
    // reader is there.
    if (refusal.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "reading the settings waits for a writer on the pipe";
        ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));  // lets the reader go
    }
    const std::string message = refusal.get();
    EXPECT_NE(message.find(path + " is not a regular file"), std::string::npos) << message;
}

// A folder gets a message of its own instead of the general one about files that are not regular.
TEST_F(SettingsHardeningTest, AFolderIsNamedAsSuch) {
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    const std::string message = Refusal(path);
    EXPECT_NE(message.find(path + " is a folder, not a settings file"), std::string::npos) << message;
}

TEST_F(SettingsHardeningTest, AFileOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give the file to another user";
    // Past the skip the test runs as root, so 65534 is neither root nor the running user, the two
    // owners the message allows.
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    const std::string message = Refusal(path);
    EXPECT_NE(message.find(path + " belongs to user id 65534"), std::string::npos) << message;
    EXPECT_NE(message.find("must belong to root or to the user running this program"), std::string::npos) << message;
}

// The keys and password hashes are for the program's user alone: any
// permission bit for the group or for others refuses the file.
TEST_F(SettingsHardeningTest, AFileTheGroupOrOthersMayReadOrWriteIsRefused) {
    struct Case {
        const char* who;
        mode_t mode;
    };
    // Each mode is 0600 plus a single bit, so every bit is shown to be enough for a refusal. The
    // execute bits get the same message, although it speaks of reading and writing.
    const Case cases[] = {
        {"the group may read it", 0640}, {"the group may write it", 0620}, {"the group may run it", 0610},
        {"others may read it", 0604},    {"others may write it", 0602},    {"others may run it", 0601},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        const std::string message = Refusal(path);
        EXPECT_NE(message.find(path + " may be read or written by group or others; make it private with: chmod 600"),
                  std::string::npos)
            << message;
    }
    // The counter-check: with 0600 back the same file loads, so the mode alone caused the refusals
    // above.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(Refusal(path), "");
}

TEST_F(SettingsHardeningTest, ASectionOrEntryGivenTwiceIsRefusedNamingWhereButNeverTheValue) {
    struct Case {
        std::string text;
        std::string where;
    };
    // The passwords end at line 11; the state folder's section follows.
    const std::size_t monitoring = valid.find("[monitoring]");
    const std::vector<Case> cases = {
        {valid + "[CardFieldKeys]\n1=98765\n2=98765\n3=98765\n4=98765\n5=98765\n",
         "[CardFieldKeys] at line 14 repeats a section"},
        {"[CardFieldKeys]\n1=98765\n" + valid, "[CardFieldKeys] at line 5 repeats a section"},
        {valid + "[drives]\nD=/tmp\n", "[drives] at line 14 repeats a section"},
        {valid.substr(0, monitoring) + "1=98765\n" + valid.substr(monitoring),
         "[LogonPasswords] entry 1 at line 12 repeats an entry"},
    };
    for (const Case& c : cases) {
        kov::WritePrivateFile(path, c.text);
        const std::string message = Refusal(path);
        EXPECT_NE(message.find("settings file " + path + ": " + c.where), std::string::npos) << message;
        // 98765 occurs only in the added entries, so finding it would mean the message quotes a
        // value.
        EXPECT_EQ(message.find("98765"), std::string::npos) << message;
    }
}

// The settings are read through a link the administrator made, but never
// written through one: neither through a link at the settings path nor
// through one placed where the writer makes its temporary file.
TEST_F(SettingsHardeningTest, WritingNeverGoesThroughALink) {
    const std::string victim = folder.Host("victim");
    folder.Write("victim", "not to be touched\n");
    // Occupies likely temporary names with links to the victim; a writer that opened one of them
    // would change the victim's text.
    for (const char* suffix : {".new", ".tmp", "~"}) std::filesystem::create_symlink(victim, path + suffix);
    kov::WritePrivateFile(path, valid);
    EXPECT_EQ(folder.Read("victim"), "not to be touched\n");
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(kov::ReadPrivateFile(path), valid);
    // The five are settings.ini, victim and the three planted links; the iterator counts links as
    // entries. The count must come before linked.ini is made.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Root()), {}), 5);  // no temporary file left

    const std::string link = folder.Host("linked.ini");
    std::filesystem::create_symlink(path, link);
    EXPECT_EQ(Refusal(link), "");
    try {
        // Reading through this link has just worked; writing through it must throw and leave both
        // the target's text and the link itself as they were.
        kov::WritePrivateFile(link, "[CardFieldKeys]\n");
        ADD_FAILURE() << "wrote through a link";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(link + " is a symbolic link"), std::string::npos) << error.what();
    }
    EXPECT_EQ(kov::ReadPrivateFile(path), valid);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

}  // namespace
