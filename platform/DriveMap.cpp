/*
 * Keeps a host folder for each drive letter, trailing slashes cut except a lone "/".
 */
#include "platform/DriveMap.h"

#include "util/NameCompare.h"

namespace kov {

void DriveMap::Map(char letter, std::string hostFolder) {
    while (hostFolder.size() > 1 && hostFolder.back() == '/') hostFolder.pop_back();
    drives_[UpperCase(letter)] = std::move(hostFolder);
}

}  // namespace kov
