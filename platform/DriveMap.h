#pragma once

#include <map>
#include <optional>
#include <string>

namespace kov {

// Maps drive letters to host folders and turns drive-letter paths into host
// paths. Each component is looked up ignoring case: the exact name first,
// else the first case-insensitive match in name order; what does not exist
// yet is kept as written.
class DriveMap {
public:
    // letter is upper case 'A'..'Z'; hostFolder an absolute host path.
    void Map(char letter, std::string hostFolder);
    const std::map<char, std::string>& Drives() const { return drives_; }

    // Empty when the drive is not mapped or the path is malformed (no drive,
    // or a "." or ".." component that would leave the drive).
    std::optional<std::string> Resolve(const std::string& path) const;

private:
    std::map<char, std::string> drives_;
};

}  // namespace kov
