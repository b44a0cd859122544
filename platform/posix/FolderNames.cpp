/*
 * Finds how a folder really spells a name given in any case, from listings kept per folder under
 * its device and inode. A listing serves as long as the folder's times stay the same. For a change
 * of the program's own, the caller takes StampOf before it and calls Changed after it, which
 * amends the listing instead of having it read again.
 */
#include "platform/posix/FolderNames.h"

#include "platform/posix/FolderWalk.h"
#include "util/NameCompare.h"

namespace kov {
namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool SameStamp(const FolderNames::Stamp& a, const FolderNames::Stamp& b) {
    return a.device == b.device && a.node == b.node && SameTime(a.modified, b.modified) &&
           SameTime(a.changed, b.changed);
}

}  // namespace

bool FolderNames::LessIgnoringCase::operator()(const std::string& a, const std::string& b) const {
    return LessIgnoreCase(a, b);
}

std::optional<FolderNames::Stamp> FolderNames::StampOf(int folderFd) {
    struct stat st {};
    if (::fstat(folderFd, &st) != 0) return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
}

std::optional<std::string> FolderNames::MatchIgnoringCase(int folderFd, std::string_view name) {
    const auto stamp = StampOf(folderFd);
    if (!stamp) return std::nullopt;
    Listing& listing = listings_[{stamp->device, stamp->node}];
    if (!SameStamp(listing.stamp, *stamp)) {
        // The stamp dates from before the reading, so a change that moves the folder's times
        // meanwhile makes the next call read again.
        listing.stamp = *stamp;
        listing.byFolded.clear();
        ForEachEntry(folderFd, [&](std::string_view entry, unsigned char) {
            listing.byFolded[Folded(entry)].insert(std::string(entry));
        });
    }
    const auto found = listing.byFolded.find(Folded(name));
    // Changed can leave an emptied set behind, which also means no such name.
    if (found == listing.byFolded.end() || found->second.empty()) return std::nullopt;
    return *found->second.begin();
}

void FolderNames::Changed(int folderFd, const std::optional<Stamp>& before,
                          std::initializer_list<std::pair<std::string_view, bool>> names) {
    if (!before) return;
    const auto listing = listings_.find({before->device, before->node});
    if (listing == listings_.end()) return;
    const auto after = StampOf(folderFd);
    // The listing was already out of date before this change: amending it and giving it the new
    // stamp would hide what it missed.
    if (!after || !SameStamp(listing->second.stamp, *before)) {
        listings_.erase(listing);
        return;
    }
    for (const auto& [name, added] : names) {
        auto& sameFolded = listing->second.byFolded[Folded(name)];
        if (added) sameFolded.insert(std::string(name));
        else sameFolded.erase(std::string(name));
    }
    listing->second.stamp = *after;
}

}  // namespace kov
