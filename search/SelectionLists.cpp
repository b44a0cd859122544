/*
 * Moves file names between the found list and the to-process list, either the selected ones or all
 * of them. Each command adds the texts to the target, has Purge delete them from the source by
 * text, and shows the length of the to-process list in the files-remaining field. With nothing
 * selected, or an empty source, a command changes nothing.
 */
#include "search/SelectionLists.h"

#include <string>

namespace kov {
namespace {

// Deletes from source every item that begins with the text of an item of
// others, ignoring case; after each deletion the search starts again from the
// top, so no such item is left.
void Purge(ui::ListBox& source, const ui::ListBox& others) {
    for (int i = 0; i < others.GetCount(); ++i) {
        const std::string text = others.GetText(i);
        // The -1 makes FindString search from the top. The loop ends because each deletion
        // shortens source, which must be a different list from others.
        for (int found = source.FindString(-1, text); found != ui::LB_ERR; found = source.FindString(-1, text))
            source.DeleteString(found);
    }
}

void ShowCount(ui::Edit& field, const ui::ListBox& list) {
    field.SetWindowText(std::to_string(list.GetCount()));
    field.UpdateWindow();
}

}  // namespace

void MoveToProcess(SearchLists& lists) {
    if (lists.FoundList().GetSelCount() <= 0) return;
    // Nothing is deleted inside the loop, so the selected indexes stay valid.
    for (const int index : lists.FoundList().GetSelItems()) lists.ToProcessList().AddString(lists.FoundList().GetText(index));
    // The count can come first here: the purge that follows shortens only the found list.
    ShowCount(lists.FilesRemainingField(), lists.ToProcessList());
    Purge(lists.FoundList(), lists.ToProcessList());
}

void MoveToFound(SearchLists& lists) {
    if (lists.ToProcessList().GetSelCount() <= 0) return;
    for (const int index : lists.ToProcessList().GetSelItems()) lists.FoundList().AddString(lists.ToProcessList().GetText(index));
    Purge(lists.ToProcessList(), lists.FoundList());
    // Comes after the purge, which shortens the very list counted here.
    ShowCount(lists.FilesRemainingField(), lists.ToProcessList());
}

void AddAll(SearchLists& lists) {
    const int count = lists.FoundList().GetCount();
    if (count == 0) return;
    for (int i = 0; i < count; ++i) lists.ToProcessList().AddString(lists.FoundList().GetText(i));
    ShowCount(lists.FilesRemainingField(), lists.ToProcessList());
    Purge(lists.FoundList(), lists.ToProcessList());
}

void RemoveAll(SearchLists& lists) {
    const int count = lists.ToProcessList().GetCount();
    if (count == 0) return;
    for (int i = 0; i < count; ++i) lists.FoundList().AddString(lists.ToProcessList().GetText(i));
    Purge(lists.ToProcessList(), lists.FoundList());
    ShowCount(lists.FilesRemainingField(), lists.ToProcessList());
}

}  // namespace kov
