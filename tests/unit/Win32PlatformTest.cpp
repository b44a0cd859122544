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

using kovtest::FileLock;
using kovtest::TempDrive;

std::vector<std::string> Names(const std::vector<kov::FindEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

TEST(Win32Platform, MapsDrivePathsAndRefusesWaysOut) {
    TempDrive drive;
    auto& platform = drive.Platform();
    EXPECT_EQ(platform.HostPath("c:\\bdrive\\QU1.QUE"), drive.Root() + "\\bdrive\\QU1.QUE");
    EXPECT_EQ(platform.HostPath("C:/bdrive/new.txt"), drive.Root() + "\\bdrive\\new.txt");
    EXPECT_EQ(platform.HostPath("d:\\bdrive"), "");
    EXPECT_EQ(platform.HostPath("c:\\bdrive\\..\\..\\windows"), "");
    EXPECT_EQ(kov::Win32Platform().HostPath("c:\\pos\\KOV_PCI.LOG"), "C:\\pos\\KOV_PCI.LOG");
}

TEST(Win32Platform, AFileHeldByAnotherProgramIsNeitherOpenedNorDeleted) {
    TempDrive drive;
    drive.Write("held.que", "data");
    {
        FileLock held(drive.Host("held.que"));
        EXPECT_EQ(drive.Platform().OpenRead("c:\\held.que").file, nullptr);
        EXPECT_EQ(drive.Platform().CreateWrite("c:\\held.que").file, nullptr);
        EXPECT_EQ(drive.Platform().OpenAppend("c:\\held.que").file, nullptr);
        EXPECT_FALSE(drive.Platform().DeleteFile("c:\\held.que").ok());
    }
    EXPECT_EQ(drive.Read("held.que"), "data");  // a refused create truncates nothing
    auto file = drive.Platform().OpenRead("c:\\held.que").file;
    ASSERT_NE(file, nullptr);
    // While the program has it, the POS cannot open it either.
    EXPECT_THROW(FileLock(drive.Host("held.que")), std::runtime_error);
}

TEST(Win32Platform, OpenReadRefusesFoldersAndMissingFiles) {
    TempDrive drive;
    drive.MakeFolder("folder");
    EXPECT_EQ(drive.Platform().OpenRead("c:\\folder").file, nullptr);
    EXPECT_EQ(drive.Platform().OpenRead("c:\\nothing").file, nullptr);
    EXPECT_EQ(drive.Platform().CreateWrite("c:\\missing\\new.que").file, nullptr);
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

TEST(Win32Platform, CreateWriteTruncatesAndAppendWritesAtTheEnd) {
    TempDrive drive;
    drive.Write("f.txt", "old content");
    auto file = drive.Platform().CreateWrite("c:\\f.txt").file;
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Size(), 0);
    file->Write("new", 3);
    file->Close();
    auto log = drive.Platform().OpenAppend("c:\\f.txt").file;
    ASSERT_NE(log, nullptr);
    log->Seek(0);
    log->Write("+", 1);
    log->Close();
    EXPECT_EQ(drive.Read("f.txt"), "new+");
}

TEST(Win32Platform, FindMatchesLongNamesOnlyInNameOrderIgnoringCase) {
    TempDrive drive;
    // QU00000001.QUEUE has a short name QU0000~1.QUE that the system's own
    // matching would take for QU*.QUE.
    for (const char* name : {"qu2.que", "QU1.QUE", "Qu3.que", "other.txt", "QU00000001.QUEUE"})
        drive.Write(std::string("b/") + name, "");
    drive.MakeFolder("b/QUTEMP.QUE");
    const auto entries = drive.Platform().Find("c:\\B\\QU*.QUE");
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"QU1.QUE", "qu2.que", "Qu3.que", "QUTEMP.QUE"}));
    EXPECT_TRUE(entries.back().isFolder);
    EXPECT_EQ(Names(drive.Platform().Find("c:\\b\\*.*")).front(), ".");
    EXPECT_TRUE(drive.Platform().Find("c:\\missing\\*.*").empty());
}

TEST(Win32Platform, NamesBeyondAsciiPassAsUtf8) {
    TempDrive drive;
    const std::string name = "\xC3\x9C" "berweisung.que";  // Überweisung.que
    auto file = drive.Platform().CreateWrite("c:\\" + name).file;
    ASSERT_NE(file, nullptr);
    file->Write("x", 1);
    file->Close();
    EXPECT_EQ(Names(drive.Platform().Find("c:\\*.que")), std::vector<std::string>{name});
    EXPECT_NE(drive.Platform().OpenRead("c:\\" + name).file, nullptr);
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

TEST(Win32Platform, ReplaceRefusesAReadOnlyTargetOrAnotherFileAtTheWorkCopysName) {
    TempDrive drive;
    drive.Write("f.que", "old");
    {
        Rewrite rewrite = StartRewrite(drive, "new");
        drive.SetReadOnly("f.que", true);
        EXPECT_TRUE(drive.Platform().Status("c:\\f.que")->readOnly);
        EXPECT_THROW(drive.Platform().Replace(*rewrite.work, *rewrite.original), kov::FileError);
        EXPECT_FALSE(drive.Platform().DeleteFile("c:\\f.que").ok());
        EXPECT_EQ(drive.Platform().CreateWrite("c:\\f.que").file, nullptr);
    }
    EXPECT_EQ(drive.Read("f.que"), "old");
    EXPECT_EQ(drive.Read("~f.que"), "new");

    drive.SetReadOnly("f.que", false);
    {
        Rewrite rewrite = StartRewrite(drive, "new");
        ASSERT_TRUE(
            ::MoveFileW(kov::Utf16(drive.Host("~f.que")).c_str(), kov::Utf16(drive.Host("moved.que")).c_str()));
        drive.Write("~f.que", "put there by another program");
        EXPECT_THROW(drive.Platform().Replace(*rewrite.work, *rewrite.original), kov::FileError);
    }
    EXPECT_EQ(drive.Read("f.que"), "old");
}

TEST(Win32Platform, WhatTheProgramCreatesIsPrivate) {
    TempDrive drive;
    ASSERT_NE(drive.Platform().CreateWrite("c:\\new.que").file, nullptr);
    ASSERT_NE(drive.Platform().OpenAppend("c:\\new.log").file, nullptr);
    ASSERT_TRUE(drive.Platform().CreateFolder("c:\\PCITEMP"));
    for (const char* name : {"new.que", "new.log", "PCITEMP"}) EXPECT_TRUE(kovtest::IsPrivateFile(drive.Host(name))) << name;
    EXPECT_FALSE(drive.Platform().Status("c:\\PCITEMP")->ownedByOther);
}

TEST(Win32Platform, AFileWithASecondNameIsNeverAppendedTo) {
    TempDrive drive;
    TempDrive outside;
    outside.Write("f.txt", "a file of the machine");
    ASSERT_TRUE(::CreateHardLinkW(kov::Utf16(drive.Host("second-name.log")).c_str(),
                                  kov::Utf16(outside.Host("f.txt")).c_str(), nullptr));
    EXPECT_EQ(drive.Platform().OpenAppend("c:\\second-name.log").file, nullptr);
    EXPECT_EQ(outside.Read("f.txt"), "a file of the machine");
}

bool Lists(const std::vector<kov::FindEntry>& entries, const std::string& name, bool isLink) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const kov::FindEntry& e) { return e.name == name && e.isLink == isLink; });
}

// Windows makes symbolic links of its own, as reparse points; Wine 8 says it
// made one and makes nothing, so there the test has nothing to look at.
bool MakeLink(const std::string& link, const std::string& target, DWORD flags) {
    const std::wstring wideLink = kov::Utf16(link);
    ::CreateSymbolicLinkW(wideLink.c_str(), kov::Utf16(target).c_str(), flags);
    const DWORD attributes = ::GetFileAttributesW(wideLink.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

TEST(Win32Platform, NothingOnTheDriveIsReachedThroughALink) {
    TempDrive drive;
    TempDrive outside;
    outside.Write("f.que", "a file of the machine");
    if (!MakeLink(drive.Host("folder"), outside.Root(), SYMBOLIC_LINK_FLAG_DIRECTORY) ||
        !MakeLink(drive.Host("file.que"), outside.Host("f.que"), 0))
        GTEST_SKIP() << "this system makes no reparse points";
    auto& platform = drive.Platform();
    for (const char* path : {"c:\\folder", "c:\\FOLDER\\f.que", "c:\\file.que"}) {
        const auto status = platform.Status(path);
        ASSERT_TRUE(status) << path;
        EXPECT_TRUE(status->isLink) << path;
        EXPECT_EQ(platform.OpenRead(path).status.Text(), "a link, not followed") << path;
        EXPECT_EQ(platform.OpenAppend(path).file, nullptr) << path;
    }
    EXPECT_EQ(platform.CreateWrite("c:\\folder\\new.que").file, nullptr);
    EXPECT_FALSE(platform.CreateFolder("c:\\folder\\sub"));
    EXPECT_FALSE(platform.DeleteFile("c:\\folder\\f.que").ok());
    EXPECT_FALSE(platform.RemoveFolder("c:\\folder"));
    EXPECT_TRUE(platform.Find("c:\\folder\\*.*").empty());
    const auto root = platform.Find("c:\\*.*");
    EXPECT_TRUE(Lists(root, "folder", true));
    EXPECT_TRUE(Lists(root, "file.que", true));
    EXPECT_TRUE(Lists(platform.FindThroughLinks("c:\\folder\\*.*"), "f.que", false));  // the search only looks

    EXPECT_TRUE(platform.DeleteFile("c:\\file.que").ok());  // the link goes, never what it leads to
    EXPECT_NE(platform.CreateWrite("c:\\folder").file, nullptr);  // a link in the way is removed, not followed
    EXPECT_EQ(outside.Read("f.que"), "a file of the machine");
    EXPECT_FALSE(outside.Exists("new.que"));
    EXPECT_FALSE(outside.Exists("sub"));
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
