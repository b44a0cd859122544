/*
 * Overrides the calls that change a drive so that none is passed on to the real platform. Each
 * goes through Refuse, which reports the test failure and makes the status that the override
 * returns, with a null file where one was asked for.
 */
#include "tests/support/ChangeRefusingPlatform.h"

#include <gtest/gtest.h>

namespace kovtest {

namespace {

// ADD_FAILURE does not end the test, so the run goes on and later refused calls are reported too.
kov::IoStatus Refuse(const std::string& call, const std::string& path) {
    ADD_FAILURE() << call << " " << path << " reached the drive";
    return {kov::IoStatus::Code::Other, "a change the test refuses"};
}

}  // namespace

kov::Opened ChangeRefusingPlatform::CreateWrite(const std::string& path) { return {nullptr, Refuse("CreateWrite", path)}; }

kov::Opened ChangeRefusingPlatform::OpenAppend(const std::string& path) { return {nullptr, Refuse("OpenAppend", path)}; }

kov::LockOpened ChangeRefusingPlatform::OpenLock(const std::string& path) { return {nullptr, Refuse("OpenLock", path)}; }

bool ChangeRefusingPlatform::CreateFolder(const std::string& path) {
    Refuse("CreateFolder", path);
    return false;
}

bool ChangeRefusingPlatform::RemoveFolder(const std::string& path) {
    Refuse("RemoveFolder", path);
    return false;
}

kov::IoStatus ChangeRefusingPlatform::MakeFolderPrivate(const std::string& path) {
    return Refuse("MakeFolderPrivate", path);
}

kov::IoStatus ChangeRefusingPlatform::DeleteFile(const std::string& path) { return Refuse("DeleteFile", path); }

kov::IoStatus ChangeRefusingPlatform::Rename(const std::string& from, const std::string&) { return Refuse("Rename", from); }

// Names the file that would have been overwritten, not the work copy.
kov::IoStatus ChangeRefusingPlatform::Replace(kov::File&, kov::File& original) {
    return Refuse("Replace", original.Path());
}

}  // namespace kovtest
