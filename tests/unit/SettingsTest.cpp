/*
 * Covers the settings path, the loading and refusal of settings files, the free space reserve and
 * the password hashes. Most tests build on ValidText, change one piece of it, write it with
 * WritePrivateFile and load it again. Expectations about the [drives] section depend on whether
 * the host has drive letters itself.
 */
#include <gtest/gtest.h>

#include "settings/PasswordHash.h"
#include "settings/Settings.h"
#include "platform/HostFiles.h"
#include "platform/HostPlatform.h"
#include "tests/support/EnvironmentVariable.h"
#include "tests/support/FileAccess.h"
#include "tests/support/TempDrive.h"

namespace {

std::string ValidText(const std::string& folder) {
    const std::string hash = kovtest::TestSettings(folder).logonPasswordHashes[0];
    return "[drives]\nC=" + folder + "\n[CardFieldKeys]\n1=12345\n2=23456\n3=34567\n4=45678\n5=56789\n"
           "[LogonPasswords]\n1=" + hash + "\n2=" + hash + "\n";
}

// Replaces the first occurrence only. If the text sought is absent, find gives npos and replace
// throws, so a case that no longer fits ValidText fails instead of testing an unchanged file.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// The path the administrator sets is the one used, whatever its characters;
// none set is the system's default place.
TEST(Settings, SettingsPathIsTheOneTheEnvironmentNamesElseTheDefault) {
    const std::string kasse = "Kasse-\xC3\xBC\xE4\xB8\xAD";  // Kasse-ü中
    const std::string named =
        kov::HostHasDriveLetters() ? "C:\\POS\\" + kasse + "\\settings.ini" : "/srv/" + kasse + "/settings.ini";
    {
        // The inner block ends this override before the next one begins. An empty value then
        // counts as none set and gives the default path.
        kovtest::ScopedEnvironmentVariable set("KOV_PCI_SETTINGS", named);
        EXPECT_EQ(kov::SettingsPath(), named);
    }
    kovtest::ScopedEnvironmentVariable unset("KOV_PCI_SETTINGS", "");
    EXPECT_EQ(kov::SettingsPath(), kov::DefaultSettingsPath());
}

TEST(Settings, LoadsAValidFile) {
    kovtest::TempDrive drive;
    kov::WritePrivateFile(drive.Host("settings.ini"), ValidText(drive.Root()));
    const kov::Settings settings = kov::LoadSettings(drive.Host("settings.ini"));
    // The array counts from 0 and the file from 1, so index 4 is entry 5.
    EXPECT_EQ(settings.cardFieldKeys[4], "56789");
    // A host with drive letters needs no mapping, so the section is reported in ignored rather
    // than refused; elsewhere it maps C to the folder.
    if (kov::HostHasDriveLetters()) {
        EXPECT_TRUE(settings.drives.Drives().empty());
        ASSERT_EQ(settings.ignored.size(), 1u);
        EXPECT_NE(settings.ignored[0].find("[drives] is not used"), std::string::npos) << settings.ignored[0];
    } else {
        EXPECT_EQ(settings.drives.Drives().at('C'), drive.Root());
        EXPECT_TRUE(settings.ignored.empty());
    }
    EXPECT_TRUE(kov::PasswordMatches("SECRET1", settings.logonPasswordHashes[0]));
}

TEST(Settings, RefusesBadFilesNamingWhereButNeverTheValue) {
    kovtest::TempDrive drive;
    const std::string valid = ValidText(drive.Root());
    struct Case {
        std::string text;
        std::string where;
    };
    // The card key cases are a missing entry, a letter among the digits, and six digits instead of
    // five. The reserve must be a whole number that is neither empty nor negative, and 1048577,
    // which is 1024 * 1024 + 1, is too large.
    std::vector<Case> cases = {
        {Replace(valid, "5=56789\n", ""), "[CardFieldKeys] entry 5"},
        {Replace(valid, "3=34567", "3=1234a"), "[CardFieldKeys] entry 3"},
        {Replace(valid, "2=23456", "2=234567"), "[CardFieldKeys] entry 2"},
        {Replace(valid, "2=$argon2id$", "2=plain$"), "[LogonPasswords] entry 2"},
        {valid + "garbage\n", "line 12"},
        {valid + "[run]\nFreeSpaceReserve=1234a\n", "[run] entry FreeSpaceReserve"},
        {valid + "[run]\nFreeSpaceReserve=-5\n", "[run] entry FreeSpaceReserve"},
        {valid + "[run]\nFreeSpaceReserve=\n", "[run] entry FreeSpaceReserve"},
        {valid + "[run]\nFreeSpaceReserve=1048577\n", "[run] entry FreeSpaceReserve"},
    };
    // Only a host without drive letters reads [drives], so only there can a missing C or a folder
    // that does not exist refuse the file.
    if (!kov::HostHasDriveLetters()) {
        cases.push_back({Replace(valid, "C=" + drive.Root(), "D=" + drive.Root()), "[drives] entry C"});
        cases.push_back({Replace(valid, "C=" + drive.Root(), "C=" + drive.Root() + "/gone"), "[drives] entry C"});
    }
    for (const auto& c : cases) {
        kov::WritePrivateFile(drive.Host("settings.ini"), c.text);
        try {
            kov::LoadSettings(drive.Host("settings.ini"));
            ADD_FAILURE() << "accepted: " << c.where;
        } catch (const kov::SettingsError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.where), std::string::npos) << message;
            EXPECT_NE(message.find(drive.Host("settings.ini")), std::string::npos) << message;
            // These are the bad values planted above; a message may say where they stand but not
            // repeat them.
            EXPECT_EQ(message.find("1234a"), std::string::npos) << message;
            EXPECT_EQ(message.find("plain$"), std::string::npos) << message;
        }
    }
}

// The room every run leaves free on the drive: 5% of it, at most 256 MiB,
// unless the settings name an amount.
TEST(Settings, TheFreeSpaceReserveIsFivePercentAtMost256MiBOrWhatTheSettingsSay) {
    kovtest::TempDrive drive;
    // Being 64 bits wide matters: 100000 * kMiB is about 1.05e11, beyond a 32-bit int.
    constexpr std::int64_t kMiB = 1 << 20;
    const kov::DiskSpace small{0, 1000 * kMiB};
    const kov::DiskSpace large{0, 100000 * kMiB};
    // Five percent of 1000 MiB is 50 MiB; of 100000 MiB it would be 5000, so the cap of 256
    // applies. An amount in the settings is in MiB and is not capped, not even by the drive: 1024
    // MiB is asked of the 1000 MiB one. Zero is a real setting, not a request for the default.
    const struct {
        std::string run;
        std::int64_t onSmall, onLarge;
    } cases[] = {
        {"", 50 * kMiB, 256 * kMiB},
        {"[run]\nFreeSpaceReserve=0\n", 0, 0},
        {"[run]\nFreeSpaceReserve=1024\n", 1024 * kMiB, 1024 * kMiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        kov::WritePrivateFile(drive.Host("settings.ini"), ValidText(drive.Root()) + c.run);
        const kov::SpaceReserve reserve = kov::LoadSettings(drive.Host("settings.ini")).freeSpaceReserve;
        EXPECT_EQ(reserve.Of(small), c.onSmall);
        EXPECT_EQ(reserve.Of(large), c.onLarge);
    }
}

TEST(Settings, RefusesAMissingOrOpenFile) {
    kovtest::TempDrive drive;
    EXPECT_THROW(kov::LoadSettings(drive.Host("none.ini")), kov::SettingsError);
    // The content is valid, so only the opened access can cause the refusal.
    kov::WritePrivateFile(drive.Host("settings.ini"), ValidText(drive.Root()));
    kovtest::LetEverybodyRead(drive.Host("settings.ini"));
    try {
        kov::LoadSettings(drive.Host("settings.ini"));
        ADD_FAILURE() << "a world-readable file was accepted";
    } catch (const kov::SettingsError& error) {
        EXPECT_NE(std::string(error.what()).find("may be read or written by"), std::string::npos) << error.what();
    }
}

TEST(PasswordHash, IgnoresCaseAndRefusesOthers) {
    const std::string hash = kov::HashPassword("Secret1");
    EXPECT_TRUE(kov::PasswordMatches("sEcReT1", hash));
    EXPECT_FALSE(kov::PasswordMatches("", hash));
    EXPECT_FALSE(kov::PasswordMatches("Secret2", hash));
    // Searching without the first letter finds the password whether its S was kept or lowered.
    EXPECT_EQ(hash.find("ecret"), std::string::npos);
}

}  // namespace
