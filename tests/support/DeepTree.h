#pragma once

#include <map>
#include <string>

namespace kovtest {

// A chain of folders, each named "d", depth of them below a host folder,
// with a file in some of them: deeper than a path the system takes in one
// call, so it is made, and removed again when the tree goes, folder by folder
// from the one above.
class DeepTree {
public:
    // files: at which depth (1 for the first folder) which file name holds
    // which content.
    DeepTree(const std::string& hostFolder, int depth, const std::map<int, std::pair<std::string, std::string>>& files);
    ~DeepTree();
    DeepTree(const DeepTree&) = delete;
    DeepTree& operator=(const DeepTree&) = delete;

    // The drive path of the folder at depth, below the drive path top.
    static std::string PathAt(const std::string& top, int depth);

private:
    std::string hostFolder_;
    int depth_;
    std::map<int, std::pair<std::string, std::string>> files_;
};

}  // namespace kovtest
