#pragma once

#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

constexpr int LB_ERR = -1;

// A list box: items with selection flags. A sorted list keeps its items in
// order ignoring case; the selection mode comes from the template (single,
// multiple or extended).
class ListBox : public Control {
public:
    ListBox(const ControlTemplate& tmpl, ControlObserver& observer);

    int GetCount() const { return static_cast<int>(items_.size()); }
    // Adds at the sorted position (or at the end of an unsorted list);
    // returns the new item's index.
    int AddString(const std::string& text);
    // Returns the number of items left, or LB_ERR for a bad index.
    int DeleteString(int index);
    void ResetContent();
    // Returns the text's length, or LB_ERR for a bad index.
    int GetText(int index, std::string& text) const;
    std::string GetText(int index) const { return items_.at(static_cast<std::size_t>(index)).text; }

    bool IsMultiSelect() const;
    // Number of selected items; LB_ERR for a single-selection list.
    int GetSelCount() const;
    // Indexes of the selected items, ascending.
    std::vector<int> GetSelItems() const;
    // Selects or clears one item; index -1 means every item.
    int SetSel(int index, bool select = true);
    bool GetSel(int index) const;
    // The single selection of a single-selection list, or LB_ERR.
    int GetCurSel() const;
    int SetCurSel(int index);

    // The first item after startAfter (wrapping round) that begins with
    // prefix, letters ignoring case; startAfter -1 searches from the top.
    int FindString(int startAfter, const std::string& prefix) const;

    // What the latest change of the items or the selection did, and how many
    // such changes there have been: a window that mirrors the list applies
    // one change at a time and rebuilds only when it missed some.
    struct Change {
        enum Kind { Inserted, Deleted, Reset, Selection } kind = Reset;
        int index = -1;  // for Selection, -1: any number of items
    };
    const Change& LastChange() const { return lastChange_; }
    long Revision() const { return revision_; }

private:
    void Record(Change::Kind kind, int index);

    struct Item {
        std::string text;
        bool selected = false;
    };
    std::vector<Item> items_;
    Change lastChange_;
    long revision_ = 0;
};

}  // namespace ui
