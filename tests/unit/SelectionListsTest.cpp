#include "res/Resources.h"
#include "tests/support/DialogFixture.h"

namespace {

using Paths = std::vector<std::string>;

const std::string kOne = "C:\\qu00000001.que";
const std::string kTwo = "C:\\qu00000002.que";
const std::string kThree = "C:\\qu00000003.que";
const std::string kFolder = "C:\\x\\qu00000042.que";
const std::string kInFolder = "C:\\X\\QU00000042.QUE\\qu00000099.que";

struct MoveCase {
    const char* name;
    Paths found, foundSelected;
    Paths toProcess, toProcessSelected;
    int button;
    Paths foundAfter, toProcessAfter;
    std::string filesRemaining;  // empty: never written
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

void Fill(ui::ListBox& list, const Paths& items, const Paths& selected) {
    for (const std::string& item : items) list.AddString(item);
    for (const std::string& item : selected)
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetText(i) == item) list.SetSel(i);
}

Paths Items(const ui::ListBox& list) {
    Paths items;
    for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetText(i));
    return items;
}

class SelectionListsTest : public kovtest::DialogFixture, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SelectionListsTest, MovesAndPurges) {
    const MoveCase& c = GetParam();
    Fill(dialog->m_listFound, c.found, c.foundSelected);
    Fill(dialog->m_listToProcess, c.toProcess, c.toProcessSelected);
    dialog->m_editFilesFound.SetWindowText("5");
    dialog->m_editFoldersSearched.SetWindowText("9");

    dialog->OnCommand(c.button);

    EXPECT_EQ(Items(dialog->m_listFound), c.foundAfter);
    EXPECT_EQ(Items(dialog->m_listToProcess), c.toProcessAfter);
    EXPECT_EQ(dialog->m_editFilesRemaining.GetWindowText(), c.filesRemaining);
    EXPECT_EQ(dialog->m_editFilesFound.GetWindowText(), "5");
    EXPECT_EQ(dialog->m_editFoldersSearched.GetWindowText(), "9");
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SelectionListsTest,
    ::testing::Values(
        MoveCase{"SelectedFirstAndLast", {kOne, kTwo, kThree}, {kOne, kThree}, {}, {},
                 res::IDC_MOVE_TO_PROCESS, {kTwo}, {kOne, kThree}, "2"},
        MoveCase{"FoundAgainGoesOnAnyMove", {kOne, kTwo}, {kOne}, {kTwo}, {},
                 res::IDC_MOVE_TO_PROCESS, {}, {kOne, kTwo}, "2"},
        MoveCase{"AddAllKeepsADuplicate", {kOne, kTwo}, {}, {kTwo}, {},
                 res::IDC_ADD_ALL, {}, {kOne, kTwo, kTwo}, "3"},
        MoveCase{"RemoveAllWithDuplicates", {kOne}, {}, {kTwo, kThree, kThree}, {},
                 res::IDC_REMOVE_ALL, {kOne, kTwo, kThree, kThree}, {}, "0"},
        MoveCase{"BackToFound", {kOne}, {}, {kTwo, kThree}, {kThree},
                 res::IDC_MOVE_TO_FOUND, {kOne, kThree}, {kTwo}, "1"},
        MoveCase{"FolderEntryPurgesItsFiles", {kFolder, kInFolder}, {kFolder}, {}, {},
                 res::IDC_MOVE_TO_PROCESS, {}, {kFolder}, "1"},
        MoveCase{"NothingSelectedToProcess", {kOne, kTwo}, {}, {kThree}, {},
                 res::IDC_MOVE_TO_PROCESS, {kOne, kTwo}, {kThree}, ""},
        MoveCase{"NothingSelectedToFound", {kOne}, {}, {kTwo, kThree}, {},
                 res::IDC_MOVE_TO_FOUND, {kOne}, {kTwo, kThree}, ""},
        MoveCase{"AddAllWithNothingFound", {}, {}, {kOne}, {}, res::IDC_ADD_ALL, {}, {kOne}, ""},
        MoveCase{"RemoveAllWithNothingChosen", {kOne}, {}, {}, {}, res::IDC_REMOVE_ALL, {kOne}, {}, ""}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

}  // namespace
