#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "platform/Platform.h"
#include "search/SearchLists.h"

// The request handed down the known-file search.
struct SEARCHREQUEST {
    std::string strFolder;
    int bRecurse = 0;
};

namespace kov {

// The SEARCH command: walks every listed drive for files of known POS names,
// filling the found list and the counters as it goes.
class KnownFileSearch {
public:
    KnownFileSearch(Platform& platform, SearchLists& lists) : platform_(platform), lists_(lists) {}

    void Search();
    int SearchFolder(SEARCHREQUEST& request);

    static std::string AddTrailingSlash(const std::string& path, int bForwardSlash);

    std::int32_t foldersSearched = 0;
    std::int64_t filesFound = 0;
    SEARCHREQUEST searchRequest;

private:
    Platform& platform_;
    SearchLists& lists_;
    // Every folder searched so far, so that none is searched twice, whatever
    // other path (a bind mount, another drive letter) leads to it again.
    std::set<FolderId> searched_;
};

}  // namespace kov
