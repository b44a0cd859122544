#pragma once

#include "ui/ListBox.h"

namespace kov {

// The lists and fields the search and the selection commands fill: a
// narrow view of the main dialog.
class SearchLists {
public:
    virtual ~SearchLists() = default;

    virtual ui::ListBox& DriveList() = 0;
    virtual ui::ListBox& FoundList() = 0;
    virtual ui::ListBox& ToProcessList() = 0;
    virtual ui::Edit& FilesRemainingField() = 0;
    virtual ui::Edit& FoldersSearchedField() = 0;
    virtual ui::Edit& FilesFoundField() = 0;
    virtual ui::Edit& StatusField() = 0;
};

}  // namespace kov
