#pragma once

#include <map>
#include <string>

namespace kov {

// Which host folder each drive letter stands for, on a system whose drive
// letters are not its own.
class DriveMap {
public:
    // letter is upper case 'A'..'Z'; hostFolder an absolute host path.
    void Map(char letter, std::string hostFolder);
    const std::map<char, std::string>& Drives() const { return drives_; }

private:
    std::map<char, std::string> drives_;
};

}  // namespace kov
