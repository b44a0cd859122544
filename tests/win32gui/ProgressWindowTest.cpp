/*
 * Checks that the progress window stays alive while the thread that owns it is blocked. The whole
 * run takes place inside the handler of the auto-run command, which handles no messages, and the
 * pictures are taken from within it. Cancel is clicked in the middle of the run, but its handler
 * follows only afterwards and then closes both windows.
 */
#include <chrono>
#include <memory>
#include <thread>

#include "dialogs/ProcessingDlg.h"
#include "res/Resources.h"
#include "tests/win32gui/NativeDialogsFixture.h"

namespace {

using kovtest::NativeDialogsFixture;

// The progress window of an automatic run, owned by the main dialog, while
// the dialog's thread is busy and handles no message: the clip plays on,
// the lines are painted at once, the gradient is behind them, and a click
// on Cancel waits until the run is over.
TEST_F(NativeDialogsFixture, ProgressClipPlaysWhileTheDialogsThreadIsBusy) {
    kovtest::MainWindowDlg main;
    std::unique_ptr<CProcessingDlg> progress;
    bool ran = false;
    const auto busy = [](int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); };

    main.On(res::IDC_AUTO_RUN, [&] {
        progress = std::make_unique<CProcessingDlg>();
        ASSERT_TRUE(progress->Create(&main));
        ui::ListBox& lines = progress->m_listProgress;
        lines.AddString("Processing Files...");
        progress->ShowWindow(true);
        // Invalidate only marks the list for painting; UpdateWindow paints it now, without waiting
        // for a message loop that stands still here.
        lines.Invalidate();
        lines.UpdateWindow();
        EXPECT_TRUE(robot.IsShown(*progress));
        EXPECT_TRUE(robot.IsOwnedBy(*progress, main));
        // The click is only queued at this point. It is handled after this handler has returned,
        // when ran is already true.
        robot.Click(main, ui::IDCANCEL);

        const ui::Image before = robot.Capture(*progress, res::IDC_ANIMATE);
        // This thread just sleeps between the two pictures, so any difference between them was
        // drawn without its help.
        busy(450);
        const ui::Image after = robot.Capture(*progress, res::IDC_ANIMATE);
        EXPECT_EQ(before.width, 260) << "the control takes the clip's size";
        EXPECT_EQ(before.height, 40);
        EXPECT_GT(kovtest::Difference(before, after), 0.01) << "the clip stood still";

        lines.AddString("Processing Complete...");
        lines.Invalidate();
        lines.UpdateWindow();
        EXPECT_EQ(kovtest::TextLines(robot.Capture(*progress, res::IDC_PROGRESS_LIST), kovtest::kTextDarkness), 2) << "repainted at once";
        SaveScreenshot(robot.Capture(*progress), "progress");
        const ui::Image client = robot.CaptureClient(*progress);
        const ui::Color top = kovtest::PixelAt(client, client.width - 4, 1);
        EXPECT_GT(top.blue, 240) << "full blue at the top";
        EXPECT_LT(top.red + top.green, 10);
        const ui::Color bottom = kovtest::PixelAt(client, client.width - 4, client.height - 2);
        EXPECT_LT(bottom.blue, 20) << "nearly black at the bottom";
        busy(500);
        progress->ShowWindow(false);
        ran = true;
    });
    main.On(ui::IDCANCEL, [&] {
        EXPECT_TRUE(ran) << "Cancel waited for the run";
        // Null when the run never got as far as making the window. The main dialog is ended in
        // either case, or DoModal would not return.
        if (progress) {
            EXPECT_FALSE(robot.IsShown(*progress)) << "hidden after the run";
            progress->DestroyWindow();
        }
        main.EndDialog(ui::IDCANCEL);
    });
    robot.WhenShown(res::IDD_CARDCLEAN_DIALOG, {Press(res::IDC_AUTO_RUN)});

    EXPECT_EQ(main.DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(ran);
    ExpectNoFailures();
}

}  // namespace
