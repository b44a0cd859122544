#pragma once

#include "search/SearchLists.h"

namespace kov {

// The found and to-process lists and the four commands that move files
// between them.
void MoveToProcess(SearchLists& lists);
void MoveToFound(SearchLists& lists);
void AddAll(SearchLists& lists);
void RemoveAll(SearchLists& lists);

}  // namespace kov
