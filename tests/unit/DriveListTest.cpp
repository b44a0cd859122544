/*
 * Checks how the list of drives to search is filled and how selected drives are taken out of it.
 * The free functions run over a list model and a platform whose drives the test sets, so no real
 * drives matter. A further test starts the whole dialog in several command-line modes and expects
 * the same list in each.
 */
#include "search/DriveList.h"
#include "tests/support/DialogFixture.h"
#include "tests/support/FaultyPlatform.h"
#include "tests/support/SearchListsModel.h"
#include "tests/support/TempDrive.h"

namespace {

using kov::DriveType;

// Copies the rows in display order, so a comparison checks both content and order.
std::vector<std::string> Items(const ui::ListBox& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetText(i));
    return items;
}

// The drive list on its own, over a platform whose drives a test sets.
class DriveListTest : public ::testing::Test {
protected:
    kovtest::TempDrive drive;
    // Built from drive.Platform(), so drive has to be declared above it: members are constructed
    // in order of declaration.
    kovtest::FaultyPlatform platform{drive.Platform()};
    kovtest::SearchListsModel lists;
};

TEST_F(DriveListTest, ListsOnlyFixedDrivesInLetterOrder) {
    platform.SetDrives({{"Z:\\", DriveType::Remote},
                        {"E:\\", DriveType::Fixed},
                        {"A:\\", DriveType::Removable},
                        {"D:\\", DriveType::CdRom},
                        {"C:\\", DriveType::Fixed},
                        {"F:\\", DriveType::Unknown},
                        {"G:\\", DriveType::InvalidPath},
                        {"R:\\", DriveType::RamDisk}});
    kov::FillDriveList(platform, lists);
    EXPECT_EQ(Items(lists.DriveList()), (std::vector<std::string>{"C:\\", "E:\\"}));

    // The list already holds both drives here. Finding them again must leave two rows, not four.
    kov::FindDrives(platform, lists);
    EXPECT_EQ(Items(lists.DriveList()), (std::vector<std::string>{"C:\\", "E:\\"}));
}

class DriveListModeTest : public kovtest::DialogFixture,
                          public ::testing::WithParamInterface<std::vector<std::string>> {};

// The modes are no arguments, help, auto run and GUI, so the list may not depend on the
// interactive path being taken.
TEST_P(DriveListModeTest, InitialisationFillsTheListInEveryMode) {
    Run(GetParam());
    EXPECT_EQ(Items(dialog->m_listDrives), std::vector<std::string>{"C:\\"});
}

INSTANTIATE_TEST_SUITE_P(Modes, DriveListModeTest,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"-HELP"},
                                           std::vector<std::string>{"-AUTORUN"},
                                           std::vector<std::string>{"-GUI"}));

struct RemoveCase {
    const char* name;
    std::vector<std::string> selected;
    std::vector<std::string> left;
};

// GoogleTest finds this by argument type and prints the row's name in place of its raw content
// when a test fails.
void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }

class RemoveDriveTest : public DriveListTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveDriveTest, RemovesTheSelectedDrives) {
    platform.SetDrives({{"C:\\", DriveType::Fixed}, {"D:\\", DriveType::Fixed}, {"E:\\", DriveType::Fixed}});
    kov::FindDrives(platform, lists);
    ui::ListBox& list = lists.DriveList();
    // The -1 starts the lookup before the first row. Selections add up, which the row that selects
    // all three drives depends on.
    for (const std::string& name : GetParam().selected) list.SetSel(list.FindString(-1, name));

    kov::RemoveSelectedDrives(lists);
    EXPECT_EQ(Items(list), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, RemoveDriveTest,
    ::testing::Values(RemoveCase{"None", {}, {"C:\\", "D:\\", "E:\\"}},
                      RemoveCase{"OnlyC", {"C:\\"}, {"D:\\", "E:\\"}},
                      RemoveCase{"Middle", {"D:\\"}, {"C:\\", "E:\\"}},
                      RemoveCase{"All", {"C:\\", "D:\\", "E:\\"}, {}}),
    [](const ::testing::TestParamInfo<RemoveCase>& info) { return std::string(info.param.name); });

}  // namespace
