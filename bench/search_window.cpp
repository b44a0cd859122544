// Runs the SEARCH command over a folder tree in a real window and prints how
// many seconds it took, with every repaint reaching the screen: the bench
// script runs it under Xvfb and compares it with find over the same tree.
//   search_window ROOT
#include <chrono>
#include <iostream>
#include <string>

#include "app/CardCleanDlg.h"
#include "bench/BenchSettings.h"
#include "platform/HostPlatform.h"
#include "res/Resources.h"
#include "ui/wx/WxRenderer.h"
#include "ui/wx/testing/WxRobot.h"

namespace {

// The main dialog opened straight away, without the logon, with its drive
// search list filled as initialisation fills it.
class SearchDialog : public CCardCleanDlg {
public:
    using CCardCleanDlg::CCardCleanDlg;
    bool OnInitDialog() override {
        ui::Dialog::OnInitDialog();
        OnFindDrives();
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: search_window ROOT\n";
        return 2;
    }
    const kov::Settings settings = BenchSettings(argv[1]);
    const auto platform = kov::MakeHostPlatform(settings.drives);
    ui::WxRenderer renderer;
    ui::SetRenderer(&renderer);
    ui::WxRobot robot(renderer);
    if (!robot.Ready()) {
        std::cerr << "search_window: no display; run it under xvfb-run\n";
        return 2;
    }

    SearchDialog dialog(*platform, settings);
    double seconds = 0;
    // The command runs inside the window's modal loop, as a click on SEARCH
    // would run it, so that each repaint goes to the screen at once.
    robot.WhenShown(res::IDD_CARDCLEAN_DIALOG, {[&](ui::Dialog& main) {
                                                    const auto start = std::chrono::steady_clock::now();
                                                    main.OnCommand(res::IDC_SEARCH);
                                                    seconds = std::chrono::duration<double>(
                                                                  std::chrono::steady_clock::now() - start)
                                                                  .count();
                                                    return true;
                                                },
                                                [](ui::Dialog& main) {
                                                    main.OnCommand(ui::IDCANCEL);
                                                    return true;
                                                }});
    dialog.DoModal();
    for (const std::string& failure : robot.Failures()) std::cerr << "search_window: " << failure << "\n";
    std::cout << seconds << " seconds, " << dialog.m_nFilesFound << " files found\n";
    return robot.Failures().empty() ? 0 : 1;
}
