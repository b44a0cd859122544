// The SEARCH command: walks every listed drive for files of known POS names.

#include "search/KnownFileSearch.h"

#include <algorithm>
#include <string_view>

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
    ancestry_.clear();

    for (int i = 0; i < lists_.DriveList().GetCount(); ++i) {
        lists_.StatusField().SetWindowText("Searching...");
        searchRequest.strFolder = lists_.DriveList().GetText(i).substr(0, 2);
        searchRequest.bRecurse = 1;
        SearchFolder(searchRequest);
    }
    lists_.StatusField().SetWindowText("Search Complete");
}

int KnownFileSearch::SearchFolder(SEARCHREQUEST& request) {
    request.strFolder = AddTrailingSlash(request.strFolder, 0);
    const std::string folder = request.strFolder;

    // Folder links are followed, but a link back into a folder the search is
    // already inside would make it run for ever: such a folder is not entered.
    // Each subfolder is remembered on the way in below; the folder a search
    // starts from is remembered here.
    const bool startsSearch = ancestry_.empty();
    if (startsSearch) ancestry_.push_back(platform_.FolderIdentity(folder));

    if (request.bRecurse) {
        lists_.StatusField().SetWindowText("Searching Folder " + folder);
        lists_.StatusField().UpdateWindow();
    }
    // The folder is listed once: its subfolders and its known files both
    // come from the one listing.
    const std::vector<FindEntry> entries = platform_.FindThroughLinks(folder + "*.*");

    if (request.bRecurse) {
        for (const FindEntry& entry : entries) {
            if (IsDotName(entry.name) || !entry.isFolder) continue;
            SEARCHREQUEST child{folder + entry.name, request.bRecurse};
            const auto identity = platform_.FolderIdentity(child.strFolder);
            if (identity && std::find(ancestry_.begin(), ancestry_.end(), identity) !=
                                ancestry_.end())
                continue;

            lists_.FoldersSearchedField().SetWindowText(std::to_string(foldersSearched));
            ++foldersSearched;
            lists_.FoldersSearchedField().UpdateWindow();
            ancestry_.push_back(identity);
            SearchFolder(child);
            ancestry_.pop_back();
        }
    }

    for (const KnownFile& row : s_knownFiles) {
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

    if (startsSearch) ancestry_.pop_back();
    return 1;
}

}  // namespace kov
