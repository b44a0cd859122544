// Makes a large folder tree with a few hundred queue files in it, or runs the
// SEARCH command over such a tree in a headless window and prints how many
// seconds the command took: the bench script times the search against find
// over the same tree, and the same search in a real window against it.
//   search_tree make ROOT FOLDERS FILES | search ROOT
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/CardCleanDlg.h"
#include "bench/BenchSettings.h"
#include "res/Resources.h"
#include "platform/HostPlatform.h"
#include "ui/headless/HeadlessRenderer.h"

namespace {

// Folders fan out ten a level, breadth first; the files are spread evenly
// over them, and one in every 500 is named like a POS queue file.
int Make(const std::string& root, long folders, long files) {
    namespace fs = std::filesystem;
    std::deque<fs::path> toFill{fs::path(root)};
    std::deque<fs::path> all;
    long made = 0;
    while (made < folders) {
        const fs::path parent = toFill.front();
        toFill.pop_front();
        for (int i = 0; i < 10 && made < folders; ++i, ++made) {
            fs::path folder = parent / ("folder" + std::to_string(made));
            fs::create_directories(folder);
            toFill.push_back(folder);
            all.push_back(folder);
        }
    }
    const char* ordinary[] = {"order", "post", "report", "data", "charge"};
    for (long n = 0; n < files; ++n) {
        const fs::path& folder = all[static_cast<std::size_t>(n % folders)];
        char name[64];
        if (n % 500 == 0) std::snprintf(name, sizeof name, n % 1000 == 0 ? "QU%08ld.QUE" : "qu%08ld.que", n);
        else std::snprintf(name, sizeof name, "%s%ld.%s", ordinary[n % 5], n, n % 3 == 0 ? "que" : "dat");
        std::ofstream(folder / name) << "x";
    }
    return 0;
}

int Search(const std::string& root) {
    const kov::Settings settings = BenchSettings(root);
    const auto platform = kov::MakeHostPlatform(settings.drives);
    ui::HeadlessRenderer renderer;
    ui::SetRenderer(&renderer);
    CCardCleanCommandLineInfo noSwitch;
    CCardCleanDlg dialog(*platform, settings);
    dialog.m_pCmdInfo = &noSwitch;
    // A window that shows nothing, so that every repaint of the search is made.
    dialog.Create();
    const auto start = std::chrono::steady_clock::now();
    dialog.OnCommand(res::IDC_SEARCH);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << dialog.m_nFilesFound << " files found in " << dialog.m_nFoldersSearched << " folders, " << seconds
              << " seconds\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "make") return Make(argv[2], std::atol(argv[3]), std::atol(argv[4]));
    if (argc == 3 && std::string(argv[1]) == "search") return Search(argv[2]);
    std::cerr << "usage: search_tree make ROOT FOLDERS FILES | search ROOT\n";
    return 2;
}
