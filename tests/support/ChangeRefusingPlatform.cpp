#include "tests/support/ChangeRefusingPlatform.h"

#include <gtest/gtest.h>

namespace kovtest {

namespace {

void Refuse(const std::string& call, const std::string& path) {
    ADD_FAILURE() << call << " " << path << " reached the drive";
}

}  // namespace

std::unique_ptr<kov::File> ChangeRefusingPlatform::CreateWrite(const std::string& path) {
    Refuse("CreateWrite", path);
    return nullptr;
}

std::unique_ptr<kov::File> ChangeRefusingPlatform::OpenAppend(const std::string& path) {
    Refuse("OpenAppend", path);
    return nullptr;
}

bool ChangeRefusingPlatform::CreateFolder(const std::string& path) {
    Refuse("CreateFolder", path);
    return false;
}

bool ChangeRefusingPlatform::RemoveFolder(const std::string& path) {
    Refuse("RemoveFolder", path);
    return false;
}

bool ChangeRefusingPlatform::DeleteFile(const std::string& path) {
    Refuse("DeleteFile", path);
    return false;
}

bool ChangeRefusingPlatform::Replace(kov::File&, kov::File& original) {
    Refuse("Replace", original.Path());
    return false;
}

}  // namespace kovtest
