#pragma once

#include "platform/Platform.h"
#include "search/SearchLists.h"

namespace kov {

// The drive search list: the fixed drives the SEARCH command walks.
void FillDriveList(Platform& platform, SearchLists& lists);
void FindDrives(Platform& platform, SearchLists& lists);
void RemoveSelectedDrives(SearchLists& lists);

}  // namespace kov
