/*
 * Plays a search and the moving of files between lists in the real main window. The search handler
 * blocks the dialog's thread and pictures the found list after each line, to show that painting
 * does not wait for the handler to end. The robot's steps then click lines in the lists and
 * compare what the native controls show with what the ListBox objects hold. Waiting steps stand
 * between a click and whatever depends on it.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "res/Resources.h"
#include "tests/win32gui/NativeDialogsFixture.h"

namespace {

using kovtest::NativeDialogsFixture;
using Lines = std::vector<std::string>;

// Reads the lines from the ListBox object in list order, for comparison with the lines the robot
// reads from the window.
Lines Items(const ui::ListBox& list) {
    Lines items;
    for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetText(i));
    return items;
}

// A search fills the sorted found list while the dialog's thread is busy:
// every line, and the counter, reach the screen at once. The lists take
// clicks in their own selection styles.
TEST_F(NativeDialogsFixture, SearchListsRepaintWhileBusyAndTakeClicks) {
    kovtest::MainWindowDlg main;
    ui::ListBox& drives = main.List(res::IDC_DRIVE_LIST);
    ui::ListBox& found = main.List(res::IDC_FILES_FOUND_LIST);
    ui::ListBox& toProcess = main.List(res::IDC_TO_PROCESS_LIST);
    // Out of order and in mixed case on purpose. Sorted without regard to case, the a path comes
    // first and the B\sub path last; a sort by character code would put the capital B first.
    const Lines paths{"C:\\b\\qu00000002.que", "C:\\a\\qu00000001.que", "C:\\B\\sub\\QU00000003.QUE"};
    std::vector<int> linesWhileBusy;

    main.On(res::IDC_SEARCH, [&] {
        main.Item(res::IDC_STATUS).SetWindowText("Searching...");
        main.Item(res::IDC_STATUS).UpdateWindow();
        for (std::size_t i = 0; i < paths.size(); ++i) {
            found.AddString(paths[i]);
            found.Invalidate();
            found.UpdateWindow();
            main.Item(res::IDC_FILES_FOUND).SetWindowText(std::to_string(i + 1));
            main.Item(res::IDC_FILES_FOUND).UpdateWindow();
            // Taken inside the loop, so a list that was painted only after the handler's end would
            // not give the 1, 2, 3 expected below.
            linesWhileBusy.push_back(kovtest::TextLines(robot.Capture(main, res::IDC_FILES_FOUND_LIST), kovtest::kTextDarkness));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        main.Item(res::IDC_STATUS).SetWindowText("Search Complete");
    });
    main.On(res::IDC_MOVE_TO_PROCESS, [&] {
        for (const int index : found.GetSelItems()) toProcess.AddString(found.GetText(index));
    });
    robot.WhenShown(res::IDD_CARDCLEAN_DIALOG,
                    {
                        [&](ui::Dialog&) {
                            // E: goes in before C:, so the order checked in the next step can only
                            // come from sorting.
                            drives.AddString("E:\\");
                            drives.AddString("C:\\");
                            return true;
                        },
                        [this](ui::Dialog& d) {
                            EXPECT_EQ(robot.SelectionOf(d, res::IDC_DRIVE_LIST), ui::Win32Robot::Selection::Multiple);
                            EXPECT_EQ(robot.SelectionOf(d, res::IDC_FILES_FOUND_LIST),
                                      ui::Win32Robot::Selection::Extended);
                            EXPECT_EQ(robot.ShownLines(d, res::IDC_DRIVE_LIST), (Lines{"C:\\", "E:\\"}));
                            return true;
                        },
                        Press(res::IDC_SEARCH),
                        [&](ui::Dialog&) { return main.Item(res::IDC_STATUS).GetWindowText() == "Search Complete"; },
                        [&](ui::Dialog& d) {
                            EXPECT_EQ(robot.ShownLines(d, res::IDC_FILES_FOUND_LIST), Items(found));
                            EXPECT_EQ(robot.ShownText(d, res::IDC_FILES_FOUND), "3");
                            robot.ClickAt(d, res::IDC_FILES_FOUND_LIST, 30, 10);
                            return true;
                        },
                        [&](ui::Dialog&) { return found.GetSelItems() == std::vector<int>{0}; },
                        // Each click toggles a line of a multiple-selection list.
                        [&](ui::Dialog& d) {
                            robot.ClickAt(d, res::IDC_DRIVE_LIST, 15, 8);
                            return true;
                        },
                        [&](ui::Dialog& d) {
                            // Eight vertical dialog units are the height of one line of text. If
                            // that is 16 pixels, the click lands at 24, on the second line.
                            robot.ClickAt(d, res::IDC_DRIVE_LIST, 15, 8 + robot.ToPixels(d, {0, 0, 0, 8}).bottom);
                            return true;
                        },
                        [&](ui::Dialog&) { return drives.GetSelItems() == std::vector<int>{0, 1}; },
                        Press(res::IDC_MOVE_TO_PROCESS),
                        [&](ui::Dialog& d) {
                            EXPECT_EQ(robot.ShownLines(d, res::IDC_TO_PROCESS_LIST), Items(toProcess));
                            EXPECT_EQ(robot.ShownSelection(d, res::IDC_DRIVE_LIST), (std::vector<int>{0, 1}));
                            return true;
                        },
                        Screenshot("search-lists"),
                        Press(ui::IDCANCEL),
                    });

    EXPECT_EQ(main.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(linesWhileBusy, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Items(found), (Lines{"C:\\a\\qu00000001.que", "C:\\b\\qu00000002.que", "C:\\B\\sub\\QU00000003.QUE"}));
    EXPECT_EQ(Items(toProcess), Lines{"C:\\a\\qu00000001.que"});
    ExpectNoFailures();
}

}  // namespace
