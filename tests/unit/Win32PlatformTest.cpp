/*
 * Checks the Win32 platform against real files and the system's own security calls: path mapping,
 * the swap of a rewritten file, who may read what is created, the drive list and the settings
 * file. Each test makes its own TempDrive, a host folder that stands behind drive C:, so that
 * c:\new.que and drive.Host("new.que") name the same file. The platform is called with the first
 * form and the outcome is looked up through the second, in places with SecurityOf, which turns
 * owner, group and access list into text that can be compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/HostFiles.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"
#include "tests/support/FileAccess.h"
#include "tests/support/PlatformProbes.h"
#include "tests/support/TempDrive.h"
#include "util/FileError.h"

#include <aclapi.h>
#include <sddl.h>

namespace {

using kovtest::Rewrite;
using kovtest::StartRewrite;
using kovtest::TempDrive;

TEST(Win32Platform, MapsDrivePathsAndRefusesWaysOut) {
    TempDrive drive;
    auto& platform = drive.Platform();
    EXPECT_EQ(platform.HostPath("c:\\bdrive\\QU1.QUE"), drive.Root() + "\\bdrive\\QU1.QUE");
    EXPECT_EQ(platform.HostPath("C:/bdrive/new.txt"), drive.Root() + "\\bdrive\\new.txt");
    EXPECT_EQ(platform.HostPath("d:\\bdrive"), "");
    // The first .. leads from bdrive to the root of the drive and the second would climb above it,
    // so the answer is an empty path and not a host folder outside the drive.
    EXPECT_EQ(platform.HostPath("c:\\bdrive\\..\\..\\windows"), "");
    // Without a map the path stays as it is, apart from the drive letter, which comes out as a
    // capital.
    EXPECT_EQ(kov::Win32Platform().HostPath("c:\\pos\\KOV_PCI.LOG"), "C:\\pos\\KOV_PCI.LOG");
}

// The owner, group and access list in the text form of the security
// descriptor language.
std::string SecurityOf(const std::string& hostPath) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    // The call allocates the descriptor, which is given back with LocalFree below. The owner,
    // group and lists are not wanted one by one, hence the null pointers.
    if (::GetNamedSecurityInfoW(kov::Utf16(hostPath).c_str(), SE_FILE_OBJECT, parts, nullptr, nullptr, nullptr,
                                nullptr, &descriptor) != ERROR_SUCCESS)
        return "";
    wchar_t* text = nullptr;
    ::ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, parts, &text, nullptr);
    // text is still null when the conversion failed, so it is tested before Utf8 reads it. The
    // copy has to be made before LocalFree releases the buffer.
    const std::string sddl = text ? kov::Utf8(text) : "";
    ::LocalFree(text);
    ::LocalFree(descriptor);
    return sddl;
}

TEST(Win32Platform, ReplacePutsTheWorkCopyInPlaceKeepingAccessListAndAttributes) {
    TempDrive drive;
    drive.Write("f.que", "old");
    // The file gets an access list and an attribute that a newly created one would not have, so
    // finding both after Replace shows that they came from the original.
    kovtest::LetEverybodyRead(drive.Host("f.que"));
    ::SetFileAttributesW(kov::Utf16(drive.Host("f.que")).c_str(), FILE_ATTRIBUTE_HIDDEN);
    const std::string security = SecurityOf(drive.Host("f.que"));
    Rewrite rewrite = StartRewrite(drive, "new");
    EXPECT_TRUE(drive.Platform().Replace(*rewrite.work, *rewrite.original).ok());
    EXPECT_EQ(drive.Read("f.que"), "new");
    EXPECT_FALSE(drive.Exists("~f.que"));
    EXPECT_EQ(SecurityOf(drive.Host("f.que")), security);
    EXPECT_TRUE(::GetFileAttributesW(kov::Utf16(drive.Host("f.que")).c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST(Win32Platform, WhatTheProgramCreatesIsPrivate) {
    TempDrive drive;
    ASSERT_NE(drive.Platform().CreateWrite("c:\\new.que").file, nullptr);
    ASSERT_NE(drive.Platform().OpenAppend("c:\\new.log").file, nullptr);
    ASSERT_NE(drive.Platform().OpenLock("c:\\new.lck").file, nullptr);
    ASSERT_TRUE(drive.Platform().CreateFolder("c:\\PCITEMP"));
    for (const char* name : {"new.que", "new.log", "new.lck", "PCITEMP"})
        EXPECT_TRUE(kovtest::IsPrivateFile(drive.Host(name))) << name;
    EXPECT_FALSE(drive.Platform().Status("c:\\PCITEMP")->ownedByOther);
}

// A folder of its own that the program takes over from before is given
// the access list of one it creates.
TEST(Win32Platform, AFolderOfItsOwnIsMadePrivate) {
    TempDrive drive;
    drive.MakeFolder("old");
    kovtest::LetEverybodyRead(drive.Host("old"));
    EXPECT_EQ(drive.Platform().MakeFolderPrivate("c:\\").Text(), "no permission");
    // In this entry A allows, FR is file read and WD is everyone. If LetEverybodyRead left no such
    // entry, there is nothing for MakeFolderPrivate to take away and the checks below would prove
    // nothing.
    if (SecurityOf(drive.Host("old")).find("(A;;FR;;;WD)") == std::string::npos)
        GTEST_SKIP() << "Wine keeps no access list of a folder: it shows one made from the Unix mode";
    ASSERT_TRUE(drive.Platform().MakeFolderPrivate("c:\\old").ok());
    EXPECT_TRUE(kovtest::IsPrivateFile(drive.Host("old")));
}

TEST(Win32Platform, DrivesAreTheMachinesOwnUnlessMapped) {
    TempDrive drive;
    const auto mapped = drive.Platform().Drives();
    ASSERT_EQ(mapped.size(), 1u);
    EXPECT_EQ(mapped[0].root, "C:\\");

    // A drive letter of this session for a folder, as subst makes one, is
    // listed with the others.
    ASSERT_TRUE(::DefineDosDeviceW(0, L"Q:", kov::Utf16(drive.Root()).c_str()));
    // The list is read while Q: exists, and the letter is removed before the first check on it, so
    // a failed ASSERT cannot leave Q: behind in the session.
    const auto own = kov::Win32Platform().Drives();
    ::DefineDosDeviceW(DDD_REMOVE_DEFINITION, L"Q:", nullptr);
    const auto root = [&](const char* name) {
        return std::find_if(own.begin(), own.end(), [&](const kov::DriveRoot& d) { return d.root == name; });
    };
    ASSERT_NE(root("C:\\"), own.end());
    EXPECT_EQ(root("C:\\")->type, kov::DriveType::Fixed);
    // Its type is the system's word: Windows gives the folder's drive's,
    // Wine one of its own.
    EXPECT_NE(root("Q:\\"), own.end());
}

TEST(Win32Platform, SettingsAreForSystemAndAdministratorsOnly) {
    TempDrive drive;
    EXPECT_TRUE(kov::DefaultSettingsPath().ends_with("\\KOV_PCI_UTIL\\settings.ini")) << kov::DefaultSettingsPath();
    const std::string path = drive.Host("made/settings.ini");
    kov::WritePrivateFile(path, "[CardFieldKeys]\n");
    EXPECT_TRUE(kovtest::IsPrivateFile(path));
    EXPECT_EQ(kov::ReadPrivateFile(path), "[CardFieldKeys]\n");
    kov::WritePrivateFile(path, "[LogonPasswords]\n");
    EXPECT_TRUE(kovtest::IsPrivateFile(path));
    // Once others may read the file, ReadPrivateFile has to throw and not hand over the contents.
    kovtest::LetEverybodyRead(path);
    EXPECT_THROW(kov::ReadPrivateFile(path), std::runtime_error);
}

TEST(Win32Platform, ASettingsPathThatIsAFolderIsNamedAsSuch) {
    TempDrive drive;
    drive.MakeFolder("settings.ini");
    for (const auto& use : {std::function<void()>([&] { kov::ReadPrivateFile(drive.Host("settings.ini")); }),
                            std::function<void()>([&] { kov::WritePrivateFile(drive.Host("settings.ini"), ""); })}) {
        try {
            use();
            // Reached only when the call returned normally. It records the failure without leaving
            // the test, so the other call is still tried.
            ADD_FAILURE() << "a folder was taken for the settings file";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("is a folder, not a settings file"), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
