/*
 * Makes symbolic links through std::filesystem, whose calls throw on failure, so a call that
 * returns has made its link.
 */
#include "tests/support/Links.h"

#include <filesystem>

namespace kovtest {

bool MakeFileLink(const std::string& link, const std::string& target) {
    std::filesystem::create_symlink(target, link);
    return true;
}

bool MakeFolderLink(const std::string& link, const std::string& target) {
    std::filesystem::create_directory_symlink(target, link);
    return true;
}

}  // namespace kovtest
