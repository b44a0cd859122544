/*
 * Runs the four commands that move entries between a found list and a to-process list, on a model
 * of the dialog's lists. Each case fills and selects both lists, calls one command, then compares
 * both lists and the counter fields. The expected lists stand in ascending order, however the
 * entries came in: moving kOne to a list holding kTwo gives kOne, kTwo.
 */
#include <gtest/gtest.h>

#include "search/SelectionLists.h"
#include "tests/support/SearchListsModel.h"

namespace {

using Paths = std::vector<std::string>;

const std::string kOne = "C:\\qu00000001.que";
const std::string kTwo = "C:\\qu00000002.que";
const std::string kThree = "C:\\qu00000003.que";
// Names a folder although it looks like a queue file; kInFolder lies under it in other letter
// case, so the purge must compare paths without regard to case.
const std::string kFolder = "C:\\x\\qu00000042.que";
const std::string kInFolder = "C:\\X\\QU00000042.QUE\\qu00000099.que";

struct MoveCase {
    const char* name;
    Paths found, foundSelected;
    Paths toProcess, toProcessSelected;
    void (*command)(kov::SearchLists&);
    Paths foundAfter, toProcessAfter;
    std::string filesRemaining;  // empty: never written
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MoveCase.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

void Fill(ui::ListBox& list, const Paths& items, const Paths& selected) {
    for (const std::string& item : items) list.AddString(item);
    // Selection goes by text and waits until every item is in, since a later insertion could shift
    // an index. Equal entries are all selected.
    for (const std::string& item : selected)
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetText(i) == item) list.SetSel(i);
}

Paths Items(const ui::ListBox& list) {
    Paths items;
    for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetText(i));
    return items;
}

class SelectionListsTest : public ::testing::TestWithParam<MoveCase> {
protected:
    kovtest::SearchListsModel lists;
};

TEST_P(SelectionListsTest, MovesAndPurges) {
    const MoveCase& c = GetParam();
    Fill(lists.FoundList(), c.found, c.foundSelected);
    Fill(lists.ToProcessList(), c.toProcess, c.toProcessSelected);
    // Marker values that no command may overwrite; they are compared again after the command.
    lists.FilesFoundField().SetWindowText("5");
    lists.FoldersSearchedField().SetWindowText("9");

    c.command(lists);

    EXPECT_EQ(Items(lists.FoundList()), c.foundAfter);
    EXPECT_EQ(Items(lists.ToProcessList()), c.toProcessAfter);
    EXPECT_EQ(lists.FilesRemainingField().GetWindowText(), c.filesRemaining);
    EXPECT_EQ(lists.FilesFoundField().GetWindowText(), "5");
    EXPECT_EQ(lists.FoldersSearchedField().GetWindowText(), "9");
}

// Moving a selection also drops found entries that are already chosen, while AddAll keeps them:
// kTwo on both sides ends up twice and counts as 3. The remaining field holds the size of the
// to-process list after a move, "0" once emptied, and stays unwritten when nothing moved. The case
// names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Moves, SelectionListsTest,
    ::testing::Values(
        MoveCase{"SelectedFirstAndLast", {kOne, kTwo, kThree}, {kOne, kThree}, {}, {},
                 kov::MoveToProcess, {kTwo}, {kOne, kThree}, "2"},
        MoveCase{"FoundAgainGoesOnAnyMove", {kOne, kTwo}, {kOne}, {kTwo}, {},
                 kov::MoveToProcess, {}, {kOne, kTwo}, "2"},
        MoveCase{"AddAllKeepsADuplicate", {kOne, kTwo}, {}, {kTwo}, {},
                 kov::AddAll, {}, {kOne, kTwo, kTwo}, "3"},
        MoveCase{"RemoveAllWithDuplicates", {kOne}, {}, {kTwo, kThree, kThree}, {},
                 kov::RemoveAll, {kOne, kTwo, kThree, kThree}, {}, "0"},
        MoveCase{"BackToFound", {kOne}, {}, {kTwo, kThree}, {kThree},
                 kov::MoveToFound, {kOne, kThree}, {kTwo}, "1"},
        MoveCase{"FolderEntryPurgesItsFiles", {kFolder, kInFolder}, {kFolder}, {}, {},
                 kov::MoveToProcess, {}, {kFolder}, "1"},
        MoveCase{"NothingSelectedToProcess", {kOne, kTwo}, {}, {kThree}, {},
                 kov::MoveToProcess, {kOne, kTwo}, {kThree}, ""},
        MoveCase{"NothingSelectedToFound", {kOne}, {}, {kTwo, kThree}, {},
                 kov::MoveToFound, {kOne}, {kTwo, kThree}, ""},
        MoveCase{"AddAllWithNothingFound", {}, {}, {kOne}, {}, kov::AddAll, {}, {kOne}, ""},
        MoveCase{"RemoveAllWithNothingChosen", {kOne}, {}, {}, {}, kov::RemoveAll, {kOne}, {}, ""}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

}  // namespace
