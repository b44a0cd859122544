/*
 * Keeps a list box's items and selection flags, answering LB_ERR to calls that do not fit its
 * state or style. Successful changes go through Record, which notes the change and raises the
 * revision before it notifies the observer, so the observer finds both the items and the record up
 * to date.
 */
#include "ui/ListBox.h"

#include <algorithm>

#include "util/NameCompare.h"

namespace ui {

ListBox::ListBox(const ControlTemplate& tmpl, ControlObserver& observer) : Control(tmpl, observer) {}

void ListBox::Record(Change::Kind kind, int index) {
    lastChange_ = Change{kind, index};
    ++revision_;
    Changed();
}

int ListBox::AddString(const std::string& text) {
    auto where = items_.end();
    if (Template().style & kSorted)
        where = std::upper_bound(items_.begin(), items_.end(), text, [](const std::string& t, const Item& item) {
            return kov::LessIgnoreCase(t, item.text);
        });
    // Taken before the insert, which invalidates the iterator.
    const auto index = static_cast<int>(where - items_.begin());
    items_.insert(where, Item{text, false});
    Record(Change::Inserted, index);
    return index;
}

int ListBox::DeleteString(int index) {
    if (index < 0 || index >= GetCount()) return LB_ERR;
    items_.erase(items_.begin() + index);
    Record(Change::Deleted, index);
    return GetCount();
}

void ListBox::ResetContent() {
    items_.clear();
    Record(Change::Reset, -1);
}

int ListBox::GetText(int index, std::string& text) const {
    if (index < 0 || index >= GetCount()) return LB_ERR;
    text = items_[static_cast<std::size_t>(index)].text;
    return static_cast<int>(text.size());
}

bool ListBox::IsMultiSelect() const { return (Template().style & (kMultipleSel | kExtendedSel)) != 0; }

int ListBox::GetSelCount() const {
    if (!IsMultiSelect()) return LB_ERR;
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.selected; }));
}

std::vector<int> ListBox::GetSelItems() const {
    std::vector<int> indexes;
    for (int i = 0; i < GetCount(); ++i)
        if (items_[static_cast<std::size_t>(i)].selected) indexes.push_back(i);
    return indexes;
}

int ListBox::SetSel(int index, bool select) {
    if (!IsMultiSelect() || index < -1 || index >= GetCount()) return LB_ERR;
    for (int i = 0; i < GetCount(); ++i)
        if (index == -1 || i == index) items_[static_cast<std::size_t>(i)].selected = select;
    // Index -1 selects or clears all items at once, and is recorded as -1.
    Record(Change::Selection, index);
    return 0;
}

bool ListBox::GetSel(int index) const {
    return index >= 0 && index < GetCount() && items_[static_cast<std::size_t>(index)].selected;
}

int ListBox::GetCurSel() const {
    if (IsMultiSelect()) return LB_ERR;
    for (int i = 0; i < GetCount(); ++i)
        if (items_[static_cast<std::size_t>(i)].selected) return i;
    return LB_ERR;
}

int ListBox::SetCurSel(int index) {
    if (IsMultiSelect() || index < -1 || index >= GetCount()) return LB_ERR;
    // Index -1 matches no item, so it clears the selection; the call then returns -1 although it
    // succeeded.
    for (int i = 0; i < GetCount(); ++i) items_[static_cast<std::size_t>(i)].selected = (i == index);
    Record(Change::Selection, -1);
    return index;
}

int ListBox::FindString(int startAfter, const std::string& prefix) const {
    const int count = GetCount();
    if (count == 0) return LB_ERR;
    // The search starts behind startAfter and wraps round, reaching that item last: with 4 items
    // and startAfter 1 the order is 2, 3, 0, 1. An index out of range starts at 0.
    const int first = (startAfter < 0 || startAfter >= count) ? 0 : startAfter + 1;
    for (int step = 0; step < count; ++step) {
        const int i = (first + step) % count;
        if (kov::StartsWithIgnoreCase(items_[static_cast<std::size_t>(i)].text, prefix)) return i;
    }
    return LB_ERR;
}

}  // namespace ui
