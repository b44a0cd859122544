/*
 * Works the search window with real clicks and checks that the two lists and the counters agree
 * afterwards. A test writes files to the temporary drive, collects steps in a vector and hands
 * them to the robot before Run, since Run returns only after the last step has cancelled the
 * dialog. Steps that return a condition are waits, so that a click follows only once the effect of
 * the one before it shows. The final checks read the dialog's controls after the window has
 * closed.
 */
#include <algorithm>
#include <cstdio>

#include "res/Resources.h"
#include "tests/gui/GuiFixture.h"
#include "util/NameCompare.h"

namespace {

using kovtest::GuiFixture;
using Step = ui::WxRobot::Step;
using Paths = std::vector<std::string>;

Paths Items(const ui::ListBox& list) {
    Paths items;
    for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetText(i));
    return items;
}

class SearchWindowTest : public GuiFixture {
protected:
    // A click on the first line of a list, and a wait until the list has it
    // selected: only it, as the window showed no other line selected.
    std::vector<Step> SelectFirstLine(int listId, ui::ListBox& list) {
        return {[this, listId](ui::Dialog& d) {
                    // The point has to fall inside the first row, or the wait in the next step is
                    // never met.
                    robot.ClickAt(d, listId, 30, 10);
                    return true;
                },
                [&list](ui::Dialog&) { return list.GetSelItems() == std::vector<int>{0}; }};
    }
};

TEST_F(SearchWindowTest, SearchesATreeAndMovesFilesBetweenTheLists) {
    drive.Write("a/qu00000001.que", "x");
    drive.Write("b/qu00000002.que", "x");
    drive.Write("b/sub/QU00000003.QUE", "x");
    drive.Write("qu00000004.que", "x");
    // This name does not fit the search, so four of the five files are expected in the count.
    drive.Write("b/order1.que", "x");
    ui::ListBox& found = dialog->m_listFound;
    ui::ListBox& toProcess = dialog->m_listToProcess;

    std::vector<Step> steps{Press(res::IDC_SEARCH),
                            [this](ui::Dialog&) { return dialog->m_editStatus.GetWindowText() == "Search Complete"; }};
    // Both rounds take the top row: first a\qu00000001.que, then b\qu00000002.que, which has moved
    // up by then.
    for (int move = 0; move < 2; ++move) {
        for (Step& step : SelectFirstLine(res::IDC_FILES_FOUND_LIST, found)) steps.push_back(std::move(step));
        steps.push_back(Press(res::IDC_MOVE_TO_PROCESS));
        // The loop ends before any step runs, so move is captured by value: the waits are for a
        // count of 1 and then of 2.
        steps.push_back([&toProcess, move](ui::Dialog&) { return toProcess.GetCount() == move + 1; });
    }
    // The top row here is a\qu00000001.que; it goes back to its old place at the head of the found
    // list and leaves b\qu00000002.que alone.
    for (Step& step : SelectFirstLine(res::IDC_TO_PROCESS_LIST, toProcess)) steps.push_back(std::move(step));
    steps.push_back(Press(res::IDC_MOVE_TO_FOUND));
    steps.push_back([&toProcess](ui::Dialog&) { return toProcess.GetCount() == 1; });
    steps.push_back([this](ui::Dialog& main) {
        SaveScreenshot(robot.Capture(main), "search-lists");
        return true;
    });
    steps.push_back(Press(ui::IDCANCEL));
    LogOnWhenAsked();
    robot.WhenShown(res::IDD_CARDCLEAN_DIALOG, steps);

    EXPECT_EQ(Run({"-GUI"}), ui::IDCANCEL);
    EXPECT_EQ(robot.Failures(), Paths{});
    EXPECT_EQ(Items(found), (Paths{"C:\\a\\qu00000001.que", "C:\\b\\sub\\QU00000003.QUE", "C:\\qu00000004.que"}));
    EXPECT_EQ(Items(toProcess), Paths{"C:\\b\\qu00000002.que"});
    // Moving files between the lists leaves the found count at 4; the remaining count follows the
    // list to process.
    EXPECT_EQ(dialog->m_editFilesFound.GetWindowText(), "4");
    EXPECT_EQ(dialog->m_editFoldersSearched.GetWindowText(), "3");
    EXPECT_EQ(dialog->m_editFilesRemaining.GetWindowText(), "1");
}

// A search that asks for thousands of repaints: the window paints them in
// batches, and shows at its end what the models hold, row for row.
TEST_F(SearchWindowTest, ShowsTheWholeResultOfASearchOfManyFolders) {
    Paths expected;
    for (int folder = 0; folder < 400; ++folder) {
        const std::string name = "f" + std::to_string(folder) + "/sub/";
        drive.Write(name + "data.dat", "x");
        // Folders 0, 5, 10 up to 395 get a queue file, which makes 80; folder 5 gives
        // C:\f5\sub\qu00000005.que.
        if (folder % 5 == 0) {
            char file[32];
            std::snprintf(file, sizeof file, "qu%08d.que", folder);
            drive.Write(name + file, "x");
            expected.push_back("C:\\f" + std::to_string(folder) + "\\sub\\" + file);
        }
    }
    // The paths were gathered by folder number, but the list is in name order, where f10 comes
    // before f5.
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return kov::LessIgnoreCase(a, b);
    });
    ui::ListBox& found = dialog->m_listFound;
    ui::ListBox& toProcess = dialog->m_listToProcess;

    std::vector<Step> steps{Press(res::IDC_SEARCH),
                            [this](ui::Dialog&) { return dialog->m_editStatus.GetWindowText() == "Search Complete"; }};
    for (Step& step : SelectFirstLine(res::IDC_FILES_FOUND_LIST, found)) steps.push_back(std::move(step));
    steps.push_back([this](ui::Dialog& main) {
        SaveScreenshot(robot.Capture(main), "search-many-folders");
        return true;
    });
    steps.push_back(Press(res::IDC_MOVE_TO_PROCESS));
    steps.push_back([&toProcess](ui::Dialog&) { return toProcess.GetCount() == 1; });
    steps.push_back(Press(ui::IDCANCEL));
    LogOnWhenAsked();
    robot.WhenShown(res::IDD_CARDCLEAN_DIALOG, steps);

    EXPECT_EQ(Run({"-GUI"}), ui::IDCANCEL);
    EXPECT_EQ(robot.Failures(), Paths{});
    // Only the top row was moved, so the two lists together must still make up the whole sorted
    // result.
    EXPECT_EQ(Items(toProcess), Paths{expected.front()});
    EXPECT_EQ(Items(found), Paths(expected.begin() + 1, expected.end()));
    EXPECT_EQ(dialog->m_editFilesFound.GetWindowText(), "80");
    EXPECT_EQ(dialog->m_editFoldersSearched.GetWindowText(), "800");  // the log's folder too
}

}  // namespace
