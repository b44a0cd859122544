// The SEARCH command: walks every listed drive for files of known POS names.

#include "search/KnownFileSearch.h"

#include <string_view>

#include "platform/HostPlatform.h"
#include "util/Wildcard.h"

namespace kov {
namespace {

struct KnownFile {
    const char* pattern;
    // "0" switches the row off; any other code searches it.
    const char* code;
};

const KnownFile s_knownFiles[] = {
    {"order*.que", "0"},     {"credit.dat", "0"},     {"pmtrequest.dat", "0"}, {"reverse.que", "0"},
    {"chargex.que", "0"},    {"chargey.que", "0"},    {"charge1.que", "0"},    {"charge1u.que", "0"},
    {"charge*.que", "0"},    {"post32.log", "0"},     {"deposit.lst", "0"},    {"cqedit.lst", "0"},
    {"svcrdit.lst", "0"},    {"qu????????.que", "2"}, {"rp????????.zip", "0"}, {"bk????????.que", "0"},
    {"CHG*.zip", "0"},       {"back-*.zip", "0"},     {"rept-*.zip", "0"},
};

}  // namespace

// Turns "C:" into "C:\" when bForwardSlash is 0. A path that already ends in either slash is left
// alone, and an empty one stays empty rather than becoming a root.
std::string KnownFileSearch::AddTrailingSlash(const std::string& path, int bForwardSlash) {
    if (path.empty() || path.back() == '\\' || path.back() == '/') return path;
    return path + (bForwardSlash ? '/' : '\\');
}

void KnownFileSearch::Search() {
    lists_.FoundList().ResetContent();
    lists_.FoundList().Invalidate();
    lists_.FoundList().UpdateWindow();

    lists_.FilesFoundField().SetWindowText(" ");
    lists_.FilesFoundField().UpdateWindow();

    filesFound = 0;
    foldersSearched = 0;
    // Folders of an earlier search must be forgotten, or this one would skip subfolders as already
    // seen.
    searched_.clear();

    for (int i = 0; i < lists_.DriveList().GetCount(); ++i) {
        lists_.StatusField().SetWindowText("Searching...");
        // Keeps just the drive, "C:" from "C:\"; SearchFolder puts the backslash back.
        searchRequest.strFolder = lists_.DriveList().GetText(i).substr(0, 2);
        searchRequest.bRecurse = 1;
        SearchFolder(searchRequest);
    }
    lists_.StatusField().SetWindowText("Search Complete");
    searched_.clear();
}

// Searches one folder, subfolders first, so files found deeper are listed before the folder's own.
// The request is changed in place: its folder gains the trailing slash. The return value is 1
// whatever was found.
int KnownFileSearch::SearchFolder(SEARCHREQUEST& request) {
    request.strFolder = AddTrailingSlash(request.strFolder, 0);
    const std::string& folder = request.strFolder;
    // This matters for a drive's root, which no parent has entered in the set; for a subfolder
    // reached by the recursion the entry is already there.
    if (const auto identity = platform_.FolderIdentity(folder)) searched_.insert(*identity);

    if (request.bRecurse) {
        lists_.StatusField().SetWindowText("Searching Folder " + folder);
        lists_.StatusField().UpdateWindow();
    }
    // The folder is listed once: its subfolders and its known files both
    // come from the one listing. Links are listed, never followed.
    const std::vector<FindEntry> entries = platform_.Find(folder + "*.*");

    if (request.bRecurse) {
        for (const FindEntry& entry : entries) {
            if (IsDotName(entry.name) || !entry.isFolder || entry.isLink) continue;
            // Each level gets its own request, since folder refers into the caller's and must stay
            // unchanged while the loops run.
            SEARCHREQUEST child{folder + entry.name, request.bRecurse};
            if (child.strFolder.size() > LongestFolderPath()) {
                platform_.WriteErrorOutput("Search: a folder's path is too long to follow, not searched: " +
                                               child.strFolder + "\n",
                                           Priority::Warning);
                continue;
            }
            const auto identity = platform_.FolderIdentity(child.strFolder);
            // A folder without an identity is skipped because it could not be recognised if
            // another path led back to it. The insert reports false for one already seen.
            if (!identity || !searched_.insert(*identity).second) continue;

            lists_.FoldersSearchedField().SetWindowText(std::to_string(foldersSearched));
            ++foldersSearched;
            lists_.FoldersSearchedField().UpdateWindow();
            SearchFolder(child);
        }
    }

    for (const KnownFile& row : s_knownFiles) {
        // A string_view compares the characters; comparing the bare pointers would compare
        // addresses.
        if (std::string_view(row.code) == "0") continue;
        for (const FindEntry& entry : entries) {
            if (IsDotName(entry.name) || !WildcardMatch(row.pattern, entry.name)) continue;
            lists_.FoundList().AddString(folder + entry.name);
            ++filesFound;
            lists_.FilesFoundField().SetWindowText(std::to_string(filesFound));
            lists_.FilesFoundField().Invalidate();
            lists_.FoundList().Invalidate();
            lists_.FilesFoundField().UpdateWindow();
            lists_.FoundList().UpdateWindow();
        }
    }

    return 1;
}

}  // namespace kov
