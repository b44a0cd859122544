#pragma once

#include <string>

namespace kov {

// Where a folder job looks: its folder and the name pattern it searches
// there ("\\QU*.QUE", appended to the folder).
struct JobPlace {
    std::string folder;
    std::string pattern;
};

}  // namespace kov
