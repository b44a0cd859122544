#pragma once

#include <memory>

#include "search/SearchLists.h"
#include "ui/ListBox.h"

namespace kovtest {

// The main dialog's lists and fields as bare control models, shown nowhere:
// the search and the selection commands run on them with no dialog.
class SearchListsModel : public kov::SearchLists, private ui::ControlObserver {
public:
    SearchListsModel();
    ~SearchListsModel() override;

    ui::ListBox& DriveList() override { return *drives_; }
    ui::ListBox& FoundList() override { return *found_; }
    ui::ListBox& ToProcessList() override { return *toProcess_; }
    ui::Edit& FilesRemainingField() override { return *filesRemaining_; }
    ui::Edit& FoldersSearchedField() override { return *foldersSearched_; }
    ui::Edit& FilesFoundField() override { return *filesFound_; }
    ui::Edit& StatusField() override { return *status_; }

private:
    ui::ControlObserver& Observer() { return *this; }
    void ControlChanged(ui::Control&) override {}
    void RepaintNow(ui::Control&) override {}
    std::unique_ptr<ui::DrawingSurface> GetSurface(ui::Control&) override { return nullptr; }
    ui::PixelRect GetClientRect(ui::Control&) override { return {}; }

    std::unique_ptr<ui::ListBox> drives_, found_, toProcess_;
    std::unique_ptr<ui::Edit> filesRemaining_, foldersSearched_, filesFound_, status_;
};

}  // namespace kovtest
