#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/HostFiles.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/WindowsApi.h"
#include "tests/support/FileAccess.h"
#include "tests/support/TempDrive.h"
#include "util/FileError.h"

#include <aclapi.h>
#include <sddl.h>

namespace {

using kovtest::TempDrive;

TEST(Win32Platform, MapsDrivePathsAndRefusesWaysOut) {
    TempDrive drive;
    auto& platform = drive.Platform();
    EXPECT_EQ(platform.HostPath("c:\\bdrive\\QU1.QUE"), drive.Root() + "\\bdrive\\QU1.QUE");
    EXPECT_EQ(platform.HostPath("C:/bdrive/new.txt"), drive.Root() + "\\bdrive\\new.txt");
    EXPECT_EQ(platform.HostPath("d:\\bdrive"), "");
    EXPECT_EQ(platform.HostPath("c:\\bdrive\\..\\..\\windows"), "");
    EXPECT_EQ(kov::Win32Platform().HostPath("c:\\pos\\KOV_PCI.LOG"), "C:\\pos\\KOV_PCI.LOG");
}

// Each refused open and delete says why, in the words the log and the
// scan's report show; links have theirs where the system makes them.
TEST(Win32Platform, ARefusedCallSaysWhy) {
    enum class Call { OpenRead, CreateWrite, OpenAppend, DeleteFile };
    struct Case {
        const char* name;
        Call call;
        const char* path;
        const char* reason;
    };
    TempDrive drive;
    drive.Write("held.que", "data");
    drive.Write("read-only.que", "data");
    drive.SetReadOnly("read-only.que", true);
    drive.MakeFolder("folder");
    const FileLock held(drive.Host("held.que"));
    auto& platform = drive.Platform();
    const auto whyRefused = [&](Call call, const std::string& path) {
        switch (call) {
        case Call::OpenRead: return platform.OpenRead(path).status.Text();
        case Call::CreateWrite: return platform.CreateWrite(path).status.Text();
        case Call::OpenAppend: return platform.OpenAppend(path).status.Text();
        case Call::DeleteFile: return platform.DeleteFile(path).Text();
        }
        return std::string();
    };
    const Case cases[] = {
        {"a missing file is not found", Call::OpenRead, "c:\\nothing.que", "not found"},
        {"a file in a missing folder is not found", Call::OpenRead, "c:\\nowhere\\f.que", "not found"},
        {"a folder is not a plain file", Call::OpenRead, "c:\\folder", "not a plain file"},
        {"a file another program holds is held", Call::OpenRead, "c:\\held.que", "held by another program"},
        {"a create over a folder meets no plain file", Call::CreateWrite, "c:\\folder", "not a plain file"},
        {"a create over a read-only file is refused", Call::CreateWrite, "c:\\read-only.que", "read-only"},
        {"a create over a held file is refused", Call::CreateWrite, "c:\\held.que", "held by another program"},
        {"a create in a missing folder is not found", Call::CreateWrite, "c:\\nowhere\\f.que", "not found"},
        {"an append to a read-only file is refused", Call::OpenAppend, "c:\\read-only.que", "read-only"},
        {"an append to a held file is refused", Call::OpenAppend, "c:\\held.que", "held by another program"},
        {"a missing file cannot be deleted", Call::DeleteFile, "c:\\nothing.que", "not found"},
        {"a read-only file is not deleted", Call::DeleteFile, "c:\\read-only.que", "read-only"},
        {"a held file is not deleted", Call::DeleteFile, "c:\\held.que", "held by another program"},
        {"a folder is not deleted as a file", Call::DeleteFile, "c:\\folder", "not a plain file"},
    };
    for (const Case& c : cases) EXPECT_EQ(whyRefused(c.call, c.path), c.reason) << c.name;
}

struct Rewrite {
    std::unique_ptr<kov::File> original;
    std::unique_ptr<kov::File> work;
};

// f.que opened for its rewrite and ~f.que written with content and closed,
// as a file processor leaves them before the replace.
Rewrite StartRewrite(TempDrive& drive, const std::string& content) {
    Rewrite rewrite{drive.Platform().OpenRead("c:\\f.que").file, drive.Platform().CreateWrite("c:\\~f.que").file};
    rewrite.work->Write(content.data(), content.size());
    rewrite.work->Sync();
    rewrite.work->Close();
    return rewrite;
}

// The owner, group and access list in the text form of the security
// descriptor language.
std::string SecurityOf(const std::string& hostPath) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    if (::GetNamedSecurityInfoW(kov::Utf16(hostPath).c_str(), SE_FILE_OBJECT, parts, nullptr, nullptr, nullptr,
                                nullptr, &descriptor) != ERROR_SUCCESS)
        return "";
    wchar_t* text = nullptr;
    ::ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, parts, &text, nullptr);
    const std::string sddl = text ? kov::Utf8(text) : "";
    ::LocalFree(text);
    ::LocalFree(descriptor);
    return sddl;
}

TEST(Win32Platform, ReplacePutsTheWorkCopyInPlaceKeepingAccessListAndAttributes) {
    TempDrive drive;
    drive.Write("f.que", "old");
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
    ASSERT_TRUE(drive.Platform().CreateFolder("c:\\PCITEMP"));
    for (const char* name : {"new.que", "new.log", "PCITEMP"}) EXPECT_TRUE(kovtest::IsPrivateFile(drive.Host(name))) << name;
    EXPECT_FALSE(drive.Platform().Status("c:\\PCITEMP")->ownedByOther);
}

TEST(Win32Platform, DrivesAreTheMachinesOwnUnlessMapped) {
    TempDrive drive;
    const auto mapped = drive.Platform().Drives();
    ASSERT_EQ(mapped.size(), 1u);
    EXPECT_EQ(mapped[0].root, "C:\\");

    // A drive letter of this session for a folder, as subst makes one, is
    // listed with the others.
    ASSERT_TRUE(::DefineDosDeviceW(0, L"Q:", kov::Utf16(drive.Root()).c_str()));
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
            ADD_FAILURE() << "a folder was taken for the settings file";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("is a folder, not a settings file"), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
