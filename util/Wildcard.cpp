#include "util/Wildcard.h"

#include "util/NameCompare.h"

namespace kov {
namespace {

// True when the '?' at the front of pattern belongs to a run of '?' that is
// followed by a dot or by the end of the pattern.
bool QuestionRunEndsAtDotOrEnd(std::string_view pattern) {
    std::size_t i = 0;
    while (i < pattern.size() && pattern[i] == '?') ++i;
    return i == pattern.size() || pattern[i] == '.';
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    if (name.empty() && pattern == ".*") return true;
    switch (pattern.front()) {
    case '*':
        for (std::size_t skip = 0; skip <= name.size(); ++skip)
            if (WildcardMatch(pattern.substr(1), name.substr(skip))) return true;
        return false;
    case '?':
        if (!name.empty() && WildcardMatch(pattern.substr(1), name.substr(1))) return true;
        return (name.empty() || name.front() == '.') && QuestionRunEndsAtDotOrEnd(pattern) &&
               WildcardMatch(pattern.substr(1), name);
    default:
        return !name.empty() && FoldCase(pattern.front()) == FoldCase(name.front()) &&
               WildcardMatch(pattern.substr(1), name.substr(1));
    }
}

}  // namespace kov
