#pragma once

#include <sys/stat.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace kov {

// The names of the folders a platform has looked into for a name in another
// case, kept by their folded form, so that the next such look into a large
// folder need not read all of it again. What is kept of a folder holds while
// the folder's change stamp is the one it had when it was read, or when the
// platform itself last added or removed a name there; any other change makes
// the next look read the folder afresh. A change by another program in the
// same tick of the file system's clock as one of ours leaves the stamp as
// ours and goes unseen until the folder changes again: such a name is then
// taken as written, as it would be had it come a moment later.
class FolderNames {
public:
    struct Stamp {
        dev_t device = 0;
        ino_t node = 0;
        timespec modified {};
        timespec changed {};
    };

    // The folder's entry equal to name ignoring case, the first in name order.
    std::optional<std::string> MatchIgnoringCase(int folderFd, std::string_view name);

    // The folder's stamp, taken just before the platform changes it.
    static std::optional<Stamp> StampOf(int folderFd);
    // The platform has added (true) or removed (false) these names in the
    // folder, which had the stamp before just before.
    void Changed(int folderFd, const std::optional<Stamp>& before,
                 std::initializer_list<std::pair<std::string_view, bool>> names);

private:
    struct LessIgnoringCase {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    struct Listing {
        Stamp stamp;
        std::unordered_map<std::string, std::set<std::string, LessIgnoringCase>> byFolded;
    };
    using Key = std::pair<dev_t, ino_t>;

    std::map<Key, Listing> listings_;
};

}  // namespace kov
