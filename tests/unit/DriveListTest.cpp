#include "res/Resources.h"
#include "tests/support/DialogFixture.h"

namespace {

using kov::DriveType;

std::vector<std::string> Items(const ui::ListBox& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetText(i));
    return items;
}

class DriveListTest : public kovtest::DialogFixture {};

TEST_F(DriveListTest, ListsOnlyFixedDrivesInLetterOrder) {
    platform.SetDrives({{"Z:\\", DriveType::Remote},
                        {"E:\\", DriveType::Fixed},
                        {"A:\\", DriveType::Removable},
                        {"D:\\", DriveType::CdRom},
                        {"C:\\", DriveType::Fixed},
                        {"F:\\", DriveType::Unknown},
                        {"G:\\", DriveType::InvalidPath},
                        {"R:\\", DriveType::RamDisk}});
    Run({});
    EXPECT_EQ(Items(dialog->m_listDrives), (std::vector<std::string>{"C:\\", "E:\\"}));

    dialog->OnCommand(res::IDC_FIND_DRIVES);
    EXPECT_EQ(Items(dialog->m_listDrives), (std::vector<std::string>{"C:\\", "E:\\"}));
}

class DriveListModeTest : public kovtest::DialogFixture,
                          public ::testing::WithParamInterface<std::vector<std::string>> {};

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

void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }

class RemoveDriveTest : public kovtest::DialogFixture, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveDriveTest, RemovesTheSelectedDrives) {
    platform.SetDrives({{"C:\\", DriveType::Fixed}, {"D:\\", DriveType::Fixed}, {"E:\\", DriveType::Fixed}});
    dialog->OnFindDrives();
    for (const std::string& drive : GetParam().selected) dialog->m_listDrives.SetSel(dialog->m_listDrives.FindString(-1, drive));

    dialog->OnCommand(res::IDC_REMOVE_DRIVE);
    EXPECT_EQ(Items(dialog->m_listDrives), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, RemoveDriveTest,
    ::testing::Values(RemoveCase{"None", {}, {"C:\\", "D:\\", "E:\\"}},
                      RemoveCase{"OnlyC", {"C:\\"}, {"D:\\", "E:\\"}},
                      RemoveCase{"Middle", {"D:\\"}, {"C:\\", "E:\\"}},
                      RemoveCase{"All", {"C:\\", "D:\\", "E:\\"}, {}}),
    [](const ::testing::TestParamInfo<RemoveCase>& info) { return std::string(info.param.name); });

}  // namespace
